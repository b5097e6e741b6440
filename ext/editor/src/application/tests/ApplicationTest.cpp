// The application object in processes of its own (klipwerk-app-probe), one per scenario.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QMap<QString, QString> probe(QString const& scenario)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (char const* sub : {"home", "config", "runtime"})
        QDir(folder.path()).mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(folder.path() + "/runtime").constData(), 0700);
    environment.insert("HOME", folder.path() + "/home");
    environment.insert("XDG_CONFIG_HOME", folder.path() + "/config");
    environment.insert("XDG_RUNTIME_DIR", folder.path() + "/runtime");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KW_APP_PROBE), {scenario});
    EXPECT_TRUE(process.waitForFinished(60000)) << scenario.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QMap<QString, QString> values;
    for (QString const& line : QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1));
    return values;
}

TEST(Application, AQuitWaitsUntilTheBusyControllerIsIdle)
{
    QMap<QString, QString> const result = probe("busy-quit");
    EXPECT_EQ(result.value("order"), "quit,idle,returned");
    EXPECT_EQ(result.value("result"), "0");
}

TEST(Application, AWindowThatRefusesToCloseCancelsTheRestart)
{
    struct Row
    {
        const char* scenario;
        const char* restart;
        const char* quitting;
    };
    for (Row const& row : {Row {"refusing-restart", "0", "0"}, Row {"accepted-restart", "1", "1"}}) {
        QMap<QString, QString> const result = probe(row.scenario);
        EXPECT_EQ(result.value("restart"), row.restart) << row.scenario;
        EXPECT_EQ(result.value("quitting"), row.quitting) << row.scenario;
    }
}

TEST(Application, FileOpenEventsWaitForTheWindowAndLateOnesGoAtOnce)
{
    QMap<QString, QString> const result = probe("file-open");
    EXPECT_EQ(result.value("before"), "");
    EXPECT_EQ(result.value("ready"), "open /p/a.klwp,deploy /p/b.vpack");
    EXPECT_EQ(result.value("late"), "open /p/a.klwp,deploy /p/b.vpack,open /p/late.klwp");
}

TEST(Application, TheUpdateCheckNamesTheVersionOfTheBuild)
{
    QString const text = probe("version").value("text");
    EXPECT_TRUE(text.contains(QStringLiteral(" version " KW_VERSION "."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("?"))) << text.toStdString();
}

TEST(Application, AHolderTakesALaunchOverWithItsProjectAndPackagesUnlessItIsQuitting)
{
    QMap<QString, QString> const result = probe("holder");
    EXPECT_EQ(result.value("running"), "handled");
    EXPECT_EQ(result.value("handed"), "open /p/e.klwp,deploy /w/d.vpack,deploy /p/f.vpack");
    EXPECT_EQ(result.value("quitting"), "not handled");
}

TEST(Application, AnExceptionAHandlerLetsOutIsLoggedToldOnceAndTheProgramGoesOn)
{
    QMap<QString, QString> const result = probe("escaped-exception");
    EXPECT_EQ(result.value("result"), "0") << "the event loop ran to its quit";
    EXPECT_EQ(result.value("logged"), "3") << "one error line for each";
    EXPECT_EQ(result.value("alerts"), "1") << "the user is told once";
    EXPECT_EQ(result.value("alert"),
        "Unexpected error|<p>An operation of the editor failed unexpectedly and was stopped:</p><p>map::at</p>"
        "<p>Save the project under a new name to keep your work.</p>");
}

} // namespace
