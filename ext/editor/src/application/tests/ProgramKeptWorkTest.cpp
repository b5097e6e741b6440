// Work that is kept and quits that end cleanly, as a new user meets them: the first autosave in a
// fresh home, damaged project files given on the command line, and a quit chosen while the add-media
// dialog shows its warning.
#include "AccessibilityBus.h"
#include "ProgramSupport.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>
#include <utility>
#include <vector>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

class EditorKeptWork : public EditorProgram
{
protected:
    // A small saved project: two clips of the bars, each video with its sound linked to it.
    QString smallProject()
    {
        QString const project = session.home() + QStringLiteral("/small.klwp");
        int code = -1;
        session.run(QStringLiteral(KW_PROJECT_FIXTURE), {barsClip(), project, QStringLiteral("2")}, &code);
        EXPECT_EQ(code, 0);
        return project;
    }

    QString errors(QProcess* editor)
    {
        m_log += QString::fromLocal8Bit(editor->readAllStandardError());
        return m_log;
    }

    QString m_log;
};

using Entries = std::vector<std::pair<QString, QByteArray>>;

Entries entriesOf(QString const& path)
{
    Entries entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        entries.emplace_back(zip.getCurrentFileName(), file.readAll());
    }
    return entries;
}

bool writeEntries(QString const& path, Entries const& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (auto const& entry : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)))
            return false;
        file.write(entry.second);
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

QByteArray contentOf(Entries const& entries, QString const& name)
{
    for (auto const& each : entries) {
        if (each.first == name)
            return each.second;
    }
    return QByteArray();
}

QByteArray& entry(Entries& entries, QString const& name)
{
    for (auto& each : entries) {
        if (each.first == name)
            return each.second;
    }
    entries.emplace_back(name, QByteArray());
    return entries.back().second;
}

// The archive text with the n-th (from 0) value of a pattern's first group replaced.
QByteArray withValue(QByteArray const& archive, QString const& pattern, int n, QByteArray const& value)
{
    QString text = QString::fromUtf8(archive);
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    for (int i = 0; it.hasNext(); ++i) {
        QRegularExpressionMatch const match = it.next();
        if (i == n)
            return text.replace(match.capturedStart(1), match.capturedLength(1), QString::fromUtf8(value)).toUtf8();
    }
    return QByteArray();
}

// The first reference written as the key of an item of the array named `array`.
QByteArray withKeyOf(QByteArray const& archive, char const* array, QByteArray const& value)
{
    int const start = archive.indexOf(QByteArray("<") + array + " type=\"Array\"");
    if (start < 0)
        return QByteArray();
    QByteArray const head = archive.left(start);
    return head + withValue(archive.mid(start), QStringLiteral("<Key type=\"ObjectRef\" value=\"([^\"]*)\""), 0, value);
}

} // namespace

TEST_F(EditorKeptWork, AFreshHomeGetsItsFirstAutosave)
{
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project *$"));
    ASSERT_FALSE(window.isEmpty()) << errors(editor).toStdString();
    ASSERT_TRUE(waitForTutorialPage(window));
    ASSERT_TRUE(addMediaFile(window, barsClip())) << errors(editor).toStdString();

    QString const autosave = session.home() + QStringLiteral("/Videos/Vorlix Klipwerk/Projects/autosave.klwp");
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            QFile file(autosave);
            return file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
        },
        30000))
        << errors(editor).toStdString();
    session.grab(QStringLiteral("autosaved"));
    // Not one failed attempt before it, and nothing for the user to be told.
    QRegularExpression const failure(QStringLiteral("^E\\d{8} .*(autosave|Can not create)"));
    QStringList const lines = errors(editor).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.filter(failure).isEmpty()) << lines.filter(failure).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(session.windows(QStringLiteral("^Can not autosave project file$")).isEmpty());
}

TEST_F(EditorKeptWork, DamagedProjectsGiveTheLoadErrorOrOpenButNeverCrash)
{
    QString const small = smallProject();
    Entries const good = entriesOf(small);
    ASSERT_EQ(good.size(), 2u);
    QByteArray const goodBytes = [&] {
        QFile file(small);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QByteArray const archive = contentOf(good, QStringLiteral("project.xml"));
    ASSERT_TRUE(archive.contains("<links type=\"Array\" size=\"2\""));

    // Each row spoils a copy one way that reaches its own path through the load.
    enum Outcome { Box, Opens };
    struct Case
    {
        char const* damage;
        std::function<bool(QString const&)> write;
        Outcome outcome;
    };
    auto raw = [&](std::function<QByteArray(QByteArray)> spoil) {
        return [spoil, goodBytes](QString const& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(spoil(goodBytes)) > 0;
        };
    };
    auto entries = [&](std::function<void(Entries&)> spoil) {
        return [spoil, good](QString const& path) {
            Entries copy = good;
            spoil(copy);
            return writeEntries(path, copy);
        };
    };
    auto manifest = [&](std::function<QByteArray(QByteArray)> spoil) {
        return entries([spoil](Entries& copy) {
            QByteArray& text = entry(copy, QStringLiteral("project.xml"));
            text = spoil(text);
        });
    };
    Case const cases[] = {
        {"truncated", raw([](QByteArray bytes) { return bytes.left(bytes.size() / 2); }), Box},
        {"a flipped bit in the packed archive", raw([](QByteArray bytes) {
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
             return bytes;
         }),
            Box},
        {"an archive of something else", manifest([](QByteArray) {
             return QByteArray("<?xml version=\"1.0\"?><Archive><RootObject type=\"Predeclarator\" objectId=\"1\">"
                               "<predeclarations type=\"Array\" size=\"1\"><Item type=\"Item\" index=\"1\">"
                               "<Data type=\"Predeclare\" objectId=\"2\"><typeName type=\"String\" "
                               "value=\"Timeline::Clip\"/><oid type=\"ObjectRef\" value=\"5\"/><poid "
                               "type=\"ObjectRef\" value=\"0\"/><refs type=\"Array\" size=\"0\"/></Data></Item>"
                               "</predeclarations></RootObject><RootObject type=\"Timeline::Clip\" objectId=\"5\"/>"
                               "<RootRef type=\"ObjectRef\" value=\"5\"/></Archive>");
         }),
            Box},
        {"a clip reference out of range",
            manifest([](QByteArray text) { return withKeyOf(text, "clips", "99999999"); }), Box},
        {"a link reference out of range", manifest([](QByteArray text) { return withKeyOf(text, "links", "-1"); }),
            Box},
        {"an item index out of range", manifest([](QByteArray text) {
             int const clips = text.indexOf("<clips type=\"Array\"");
             return text.left(clips)
                 + withValue(text.mid(clips), QStringLiteral("type=\"Item\" index=\"([^\"]*)\""), 0, "2147483648");
         }),
            Box},
        {"an array size far beyond its items", manifest([](QByteArray text) {
             int const clips = text.indexOf("<clips type=\"Array\"");
             return text.left(clips)
                 + withValue(text.mid(clips), QStringLiteral("type=\"Array\" size=\"([^\"]*)\""), 0, "2147483647");
         }),
            Opens},
        {"a version that is no number", entries([](Entries& copy) {
             QByteArray& text = entry(copy, QStringLiteral("versions.xml"));
             text.replace("version=\"22\"", "version=\"NaN\"");
         }),
            Box},
        {"an entry that climbs out of the folder",
            entries([](Entries& copy) { copy.emplace_back(QStringLiteral("../../../escaped.txt"), "out"); }), Opens},
        {"a manifest of 300 MB of blanks", entries([](Entries& copy) {
             QByteArray& text = entry(copy, QStringLiteral("project.xml"));
             text = QByteArray(300 * 1024 * 1024, ' ') + text;
         }),
            Box},
    };

    // One editor per row; a row that fails still lets the next ones run.
    auto run = [&](Case const& c, int row) {
        QString const folder = session.home() + QStringLiteral("/row-%1").arg(row);
        ASSERT_TRUE(QDir().mkpath(folder));
        QString const path = folder + QStringLiteral("/damaged.klwp");
        ASSERT_TRUE(c.write(path));
        m_log.clear();
        QProcess* editor = startEditor({path});
        ASSERT_NE(editor, nullptr);
        // Ended however the row ends, so that the next row's editor does not hand over to it.
        struct End
        {
            QProcess* editor;
            ~End()
            {
                if (editor->state() != QProcess::NotRunning) {
                    editor->terminate();
                    ProgramSession::waitForExit(editor, 15000);
                }
            }
        } end {editor};
        QString box;
        QString opened;
        ProgramSession::waitFor(
            [&] {
                box = session.windows(QStringLiteral("^Can't load project file$")).value(0);
                opened = session.windows(QStringLiteral("^Klipwerk - damaged *\\*?$")).value(0);
                return !box.isEmpty() || !opened.isEmpty() || editor->state() == QProcess::NotRunning;
            },
            60000);
        session.grab(QStringLiteral("row-%1").arg(row));
        ASSERT_EQ(editor->state(), QProcess::Running) << errors(editor).toStdString();
        if (c.outcome == Box) {
            ASSERT_FALSE(box.isEmpty()) << "opened instead";
            EXPECT_TRUE(session.key(box, QStringLiteral("Return")));
            EXPECT_TRUE(session.waitForNoWindow(QStringLiteral("^Can't load project file$"), 15000));
            QString const untouched = session.waitForWindow(QStringLiteral("^Klipwerk - New Project *$"));
            ASSERT_FALSE(untouched.isEmpty());
            EXPECT_TRUE(waitUntilReady(untouched)) << "the window goes on after the load error";
        } else {
            ASSERT_FALSE(opened.isEmpty()) << "gave the load error instead";
            EXPECT_TRUE(waitUntilReady(opened)) << "the window goes on after the load";
        }
        // Whatever the load left behind has been met by every view by now.
        EXPECT_EQ(editor->state(), QProcess::Running) << errors(editor).toStdString();
        EXPECT_FALSE(QFile::exists(session.home() + QStringLiteral("/escaped.txt")));
    };
    int row = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.damage);
        run(c, row++);
    }
}

TEST_F(EditorKeptWork, AQuitWhileTheFileDialogWarnsClosesTheDialogsFirst)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
        || !QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
        GTEST_SKIP() << "dbus-daemon and at-spi2-core are needed";
    AccessibilityBus a11y(session);
    ASSERT_TRUE(a11y.isReady()) << a11y.error().toStdString();
    QProcess* editor = startEditor({});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project *$"));
    ASSERT_FALSE(window.isEmpty()) << errors(editor).toStdString();
    // A modified project, so that the quit asks about it.
    ASSERT_TRUE(waitForTutorialPage(window)) << errors(editor).toStdString();
    ASSERT_TRUE(addMediaFile(window, barsClip())) << errors(editor).toStdString();

    // File > Add Media File with a path that does not exist: the dialog warns over itself.
    QString const dialog = openAddMedia(window);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(session.type(dialog, session.home() + QStringLiteral("/no such clip.mp4")));
    ASSERT_TRUE(session.key(dialog, QStringLiteral("Return")));
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] { return session.windows(QStringLiteral("^Open Media Files$")).size() == 2; }, 15000))
        << "the file dialog's warning";
    session.grab(QStringLiteral("warning"));

    // File > Exit as a screen reader chooses it, past the modal dialogs.
    ASSERT_TRUE(a11y.press(QStringLiteral("menu item"), QStringLiteral("Exit")));
    QString const question = session.waitForWindow(QStringLiteral("^Save project$"), 20000);
    ASSERT_FALSE(question.isEmpty()) << errors(editor).toStdString();
    session.grab(QStringLiteral("question"));
    EXPECT_TRUE(session.windows(QStringLiteral("^Open Media Files$")).isEmpty()) << "the dialogs closed first";
    ASSERT_TRUE(a11y.press(QStringLiteral("push button"), QStringLiteral("Don't save")));

    ASSERT_TRUE(ProgramSession::waitForExit(editor, 20000)) << errors(editor).toStdString();
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit) << errors(editor).toStdString();
    EXPECT_EQ(editor->exitCode(), 0) << errors(editor).toStdString();
    EXPECT_FALSE(errors(editor).contains(QStringLiteral("double free")));
}
