// The editor as a user meets it: started with a command line in a session of its own (X server,
// home and runtime folders), watched through its windows, screen grabs, standard error and exit.
#include <testsupport/ProgramSession.h>
#include <testsupport/TestMedia.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/types.h>

using Klipwerk::Test::ProgramSession;

namespace {

QColor const kRed(255, 0, 0);
QColor const kGreen(0, 255, 0);
QColor const kBlue(0, 0, 255);
QColor const kYellow(255, 255, 0);
QColor const kExportButton(0xe8, 0x6e, 0x59);

// Four seconds, a colour per second: red, green, blue, yellow.
QString colourClip()
{
    return Klipwerk::Test::TestMedia::generate("program-colours-4s.mp4",
        {"-f", "lavfi", "-i", "color=c=0xff0000:s=320x180:r=25:d=1", "-f", "lavfi", "-i",
            "color=c=0x00ff00:s=320x180:r=25:d=1", "-f", "lavfi", "-i", "color=c=0x0000ff:s=320x180:r=25:d=1", "-f",
            "lavfi", "-i", "color=c=0xffff00:s=320x180:r=25:d=1", "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
            "-filter_complex", "[0:v][1:v][2:v][3:v]concat=n=4:v=1:a=0[v]", "-map", "[v]", "-map", "4:a", "-t", "4",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

class EditorProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        ASSERT_TRUE(session.isReady()) << session.error().toStdString();
    }

    // A project of the colour clip in the session's home, saved by the editor's own controllers.
    QString makeProject(QString const& name)
    {
        QString const media = colourClip();
        EXPECT_FALSE(media.isEmpty());
        QString const project = session.home() + QLatin1Char('/') + name;
        int code = -1;
        session.run(QStringLiteral(KW_PROJECT_FIXTURE), {media, project}, &code);
        EXPECT_EQ(code, 0);
        return project;
    }

    QProcess* startEditor(QStringList const& arguments)
    {
        QProcess* editor = session.start(QStringLiteral(KW_KLIPWERK_APP), arguments);
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // The player: the upper right part of the main window.
    static QRect playerArea(QRect const& window)
    {
        return QRect(window.left() + window.width() / 2, window.top() + window.height() / 20, window.width() / 2,
            window.height() * 2 / 5);
    }
    static QRect exportArea(QRect const& window)
    {
        return QRect(window.left() + window.width() * 3 / 4, window.top() + window.height() * 4 / 5, window.width() / 4,
            window.height() / 5);
    }

    bool playerShows(QString const& window, QColor const& colour, QString const& shot)
    {
        return ProgramSession::waitFor(
            [&] {
                QImage const image = session.grab(shot);
                return ProgramSession::hasColour(image, playerArea(session.geometry(window)), colour, 60, 5000);
            },
            30000);
    }

    bool laterColourShown(QString const& window)
    {
        return ProgramSession::waitFor(
            [&] {
                QImage const image = session.grab("playing");
                QRect const area = playerArea(session.geometry(window));
                for (QColor const& colour : {kGreen, kBlue, kYellow}) {
                    if (ProgramSession::hasColour(image, area, colour, 60, 5000))
                        return true;
                }
                return false;
            },
            30000);
    }

    QStringList runtimeEntries() const
    {
        return QDir(session.runtime() + QStringLiteral("/klipwerk")).entryList(QDir::Files | QDir::System);
    }

    ProgramSession session;
};

TEST_F(EditorProgram, OpensPlaysSavesAndQuitsAProject)
{
    QString const project = makeProject("p.klwp");
    QProcess* editor = startEditor({"p.klwp"});
    QString const window = session.waitForWindow("^Klipwerk - p *$");
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(playerShows(window, kRed, "opened")) << "the first colour";
    QImage const opened = session.grab("opened");
    EXPECT_TRUE(ProgramSession::hasColour(opened, exportArea(session.geometry(window)), kExportButton, 12, 800))
        << "the style sheet's export button";

    // Playback > Play / Pause, twice.
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+p", "p"));
    EXPECT_TRUE(laterColourShown(window));
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+p", "p"));
    QRect const area = playerArea(session.geometry(window));
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] { return session.grab("paused-a").copy(area) == session.grab("paused-b").copy(area); }, 30000))
        << "a still picture";

    // File > Save rewrites the project.
    QDateTime const old = QDateTime::currentDateTime().addDays(-1);
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(session.key(window, "ctrl+s"));
    EXPECT_TRUE(ProgramSession::waitFor([&] { return QFileInfo(project).lastModified() > old; }, 20000));

    // File > Exit.
    EXPECT_FALSE(runtimeEntries().isEmpty()) << "the instance lock and its socket";
    ASSERT_TRUE(session.chooseFromMenu(window, "klipwerk-app", "alt+f", "x"));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0) << editor->readAllStandardError().toStdString();
    EXPECT_TRUE(session.windows("Klipwerk").isEmpty());
    EXPECT_TRUE(runtimeEntries().isEmpty()) << runtimeEntries().join(' ').toStdString();

    // It opens again as it was.
    QProcess* again = startEditor({project});
    QString const reopened = session.waitForWindow("^Klipwerk - p *$");
    ASSERT_FALSE(reopened.isEmpty()) << again->readAllStandardError().toStdString();
    EXPECT_TRUE(playerShows(reopened, kRed, "reopened"));
}

TEST_F(EditorProgram, ReportsArgumentsItIgnoresAndStarts)
{
    QProcess* editor = startEditor({"--bogus", "notes.txt"});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << editor->readAllStandardError().toStdString();
    session.grab("started");
    QString log;
    QRegularExpression const reported("^(Unknown option ignored: bogus|Not a project file, ignored: notes.txt)$");
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            log += QString::fromLocal8Bit(editor->readAllStandardError());
            return log.split('\n').filter(reported).size() == 2;
        },
        10000))
        << log.toStdString();
}

TEST_F(EditorProgram, ReportsProjectsItCannotRead)
{
    QString const folder = session.home() + "/folder.klwp";
    QDir().mkpath(folder);
    QString const fifo = session.home() + "/x.klwp";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The name holds a "/": its first part is a folder.
    QString const marked = session.home() + "/<b>a</b>.klwp";
    QDir().mkpath(QFileInfo(marked).absolutePath());
    {
        QFile junk(marked);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a project");
    }
    int index = 0;
    for (QString const& path : {session.home() + "/missing.klwp", folder, fifo, marked}) {
        QProcess* editor = startEditor({path});
        QString const box = session.waitForWindow("^Can't load project file$");
        ASSERT_FALSE(box.isEmpty()) << path.toStdString() << editor->readAllStandardError().toStdString();
        session.grab(QStringLiteral("box-%1").arg(index++));
        // The log line is written before the box; the pipe may deliver it a little later.
        QString log;
        EXPECT_TRUE(ProgramSession::waitFor(
            [&] {
                log += QString::fromLocal8Bit(editor->readAllStandardError());
                return log.contains("Cannot open the project file " + path);
            },
            10000))
            << path.toStdString() << "\n"
            << log.toStdString();
        editor->terminate();
        ASSERT_TRUE(ProgramSession::waitForExit(editor, 10000));
    }
}

TEST_F(EditorProgram, ASecondLaunchHandsItsProjectToTheFirst)
{
    QString const project = makeProject("p.klwp");
    QProcess* first = startEditor({});
    ASSERT_FALSE(session.waitForWindow("^Klipwerk - New Project *$").isEmpty())
        << first->readAllStandardError().toStdString();
    QProcess* second = startEditor({"p.klwp"});
    ASSERT_TRUE(ProgramSession::waitForExit(second, 30000));
    EXPECT_EQ(second->exitCode(), 1);
    QString const window = session.waitForWindow("^Klipwerk - p *$");
    EXPECT_FALSE(window.isEmpty()) << first->readAllStandardError().toStdString();
    EXPECT_EQ(session.windows("^Klipwerk").size(), 1);
    session.grab("handed-over");
}

TEST_F(EditorProgram, AnOpenGlSwitchRestartsItOnceInSilentMode)
{
    QString const marker = session.root() + "/opengl-switch";
    session.setEnvironment("KLIPWERK_TEST_OPENGL_SWITCH", marker);
    QProcess* editor = startEditor({});
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 30000));
    EXPECT_EQ(editor->exitCode(), 2);
    QString relaunched;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QFile file(marker);
            file.open(QIODevice::ReadOnly);
            relaunched = QString::fromUtf8(file.readAll());
            return relaunched.contains("relaunched");
        },
        30000));
    ASSERT_FALSE(session.waitForWindow("^Klipwerk").isEmpty());
    QStringList const lines = relaunched.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << relaunched.toStdString();
    EXPECT_EQ(lines[0], "switch");
    EXPECT_TRUE(lines[1].startsWith("relaunched mode=1 pid=")) << lines[1].toStdString();
    // The relaunched editor is no child of the session: end it by its id.
    qint64 const pid = lines[1].section("pid=", 1).toLongLong();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(session.waitForNoWindow("^Klipwerk", 20000));
}

} // namespace
