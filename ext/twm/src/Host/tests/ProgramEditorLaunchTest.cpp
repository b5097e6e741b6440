// The editor's screen-recording button starts the recorder from the editor's folder, and a recorder with no
// editor in its session starts one there.

#include "ProgramSupport.h"
#include "RecorderProcesses.h"

#include <testsupport/PulseDaemon.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <ostream>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

QString const kPanel = QStringLiteral("^Klipwerk$");

class RecorderFromEditor : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KW_START_PULSE(pulse);
        // The recorder's start-stop hotkey, and no count-down before it records.
        QSettings recorder(session.root() + QStringLiteral("/config/vorlix/tarnwell.ini"), QSettings::IniFormat);
        recorder.setValue(QStringLiteral("tw%2FHotkeys%2FStartStopCapture"), QStringLiteral("Ctrl+Shift+F9"));
        recorder.setValue(QStringLiteral("tw%2FUi%2FShowCountdown"), false);
        recorder.sync();
        session.setEnvironment(QStringLiteral("GLOG_minloglevel"), QStringLiteral("0"));
        pulse.shareWith(session);
    }

    void TearDown() override { RecorderTest::KillRecorders(QStringLiteral(KW_DAPPLETON), session.runtime()); }

    Klipwerk::Test::PulseDaemon pulse;
};

TEST_F(RecorderFromEditor, TheRecordButtonStartsTheRecorderAndAHotkeyRecordingLandsOnTheTimeline)
{
    QString const project = makeProject(QStringLiteral("screencast.klwp"));
    QProcess* editor = startEditor({project});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - screencast *$"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntilReady(window));
    auto const savedClips = [&] {
        return session.run(QStringLiteral("unzip"), {QStringLiteral("-p"), project, QStringLiteral("project.xml")})
            .count(QStringLiteral("type=\"Timeline::Clip\""));
    };
    int const before = savedClips();
    ASSERT_GT(before, 0);
    QByteArray log;
    auto const says = [&](QByteArray const& what) {
        log += editor->readAllStandardError();
        return log.contains(what);
    };
    // Recorders that other tests run are in other sessions: none keeps this session's from starting.
    QString panel;
    for (int attempt = 0; attempt < 3 && panel.isEmpty(); ++attempt) {
        // The edit panel's screen-recording button, left of the microphone, in the window at its first size.
        ASSERT_TRUE(session.click(window, QPoint(421, 381)));
        panel = session.waitForWindow(kPanel, 30000);
    }
    says("");
    EXPECT_FALSE(log.contains("already run")) << log.toStdString();
    ASSERT_FALSE(panel.isEmpty()) << log.toStdString();
    ASSERT_TRUE(ProgramSession::waitFor([&] { return says("UI state 1"); }, 30000)) << log.toStdString();
    session.grab(QStringLiteral("recorder"));

    // Three seconds recorded between two presses of the start-stop hotkey, which the recorder grabs on the
    // whole screen.
    ASSERT_TRUE(session.key(panel, QStringLiteral("ctrl+shift+F9")));
    ASSERT_TRUE(ProgramSession::waitFor([&] { return says("UI state 5"); }, 30000)) << log.toStdString();
    session.grab(QStringLiteral("recording"));
    QTest::qWait(3000);
    ASSERT_TRUE(session.key(window, QStringLiteral("ctrl+shift+F9")));
    ASSERT_TRUE(ProgramSession::waitFor([&] { return says("UI state 6"); }, 30000)) << log.toStdString();

    // Handed over, the recorder leaves, and the recording is the editor's second clip.
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            says("");
            return RecorderTest::RecorderProcesses(QStringLiteral(KW_DAPPLETON), session.runtime()).isEmpty();
        },
        60000))
        << log.toStdString();
    session.grab(QStringLiteral("handed-over"));
    EXPECT_FALSE(log.contains("Could not transfer to the editor"));
    // Kept in the recorder's results folder, the user's videos folder by default, and about three seconds long.
    QStringList recordings;
    for (QDirIterator it(session.home() + QStringLiteral("/Videos/Vorlix Klipwerk"), {QStringLiteral("*.vrec")},
             QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        recordings << it.next();
    ASSERT_EQ(recordings.size(), 1);
    double const seconds = session
                               .run(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                       QStringLiteral("format=duration"), QStringLiteral("-of"),
                                       QStringLiteral("default=nw=1:nk=1"), recordings.first()})
                               .toDouble();
    EXPECT_GE(seconds, 2.0);
    EXPECT_LT(seconds, 10.0);
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            session.key(window, QStringLiteral("ctrl+s"));
            return savedClips() > before;
        },
        30000))
        << log.toStdString();
    session.grab(QStringLiteral("on-the-timeline"));
}

} // namespace

namespace {

// How the user's other session stands beside the recorder's.
struct OtherSessionCase
{
    char const* name;
    // Both sessions have the same temporary folder (TMPDIR unset in both, say), but runtime folders of their own.
    bool sharedTemporaryFolder;
};

void PrintTo(OtherSessionCase const& value, std::ostream* out)
{
    *out << value.name;
}

// An editor runs in one session (`session`, its own display and runtime folder); the recorder runs in a second
// session of the same user, with no editor.
class RecorderBesideAnotherSession : public EditorProgram, public ::testing::WithParamInterface<OtherSessionCase>
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(recorderSession.isReady()) << recorderSession.error().toStdString();
        KW_START_PULSE(pulse);
        pulse.shareWith(recorderSession);
        QSettings recorder(
            recorderSession.root() + QStringLiteral("/config/vorlix/tarnwell.ini"), QSettings::IniFormat);
        recorder.setValue(QStringLiteral("tw%2FHotkeys%2FStartStopCapture"), QStringLiteral("Ctrl+Shift+F9"));
        recorder.setValue(QStringLiteral("tw%2FUi%2FShowCountdown"), false);
        recorder.sync();
        QSettings editor(recorderSession.root() + QStringLiteral("/config/vorlix/klipwerk.ini"), QSettings::IniFormat);
        editor.setValue(QStringLiteral("dontShowStartDialog"), true);
        editor.sync();
        if (GetParam().sharedTemporaryFolder)
            recorderSession.setEnvironment(QStringLiteral("TMPDIR"), session.root() + QStringLiteral("/tmp"));
        // What each program of either session hears and says on the bus.
        for (ProgramSession* each : {&session, &recorderSession}) {
            each->setEnvironment(QStringLiteral("GLOG_minloglevel"), QStringLiteral("0"));
            each->setEnvironment(QStringLiteral("GLOG_vmodule"), QStringLiteral("IPCController=30"));
        }
    }

    // The editor that the recorder starts is not the session's own process.
    void TearDown() override
    {
        RecorderTest::KillRecorders(QStringLiteral(KW_KLIPWERK_APP), recorderSession.runtime());
        RecorderTest::KillRecorders(QStringLiteral(KW_DAPPLETON), recorderSession.runtime());
    }

    // Started as the editor starts it; what it says, and what an editor it starts says, goes to one file.
    QProcess* startRecorder()
    {
        return recorderSession.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("log=$1; shift; exec \"$@\" 2>>\"$log\""), QStringLiteral("sh"),
                recorderLog(), QStringLiteral(KW_DAPPLETON), QString(), QStringLiteral("--source"),
                QStringLiteral("Klipwerk")},
            QFileInfo(QStringLiteral(KW_DAPPLETON)).absolutePath());
    }
    QString recorderLog() const { return recorderSession.root() + QStringLiteral("/programs.log"); }
    QByteArray recorderSessionSays() const
    {
        QFile file(recorderLog());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList recordings() const
    {
        QStringList found;
        for (QDirIterator it(recorderSession.home() + QStringLiteral("/Videos/Vorlix Klipwerk"),
                 {QStringLiteral("*.vrec")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    }

    Klipwerk::Test::PulseDaemon pulse;
    ProgramSession recorderSession;
};

} // namespace

TEST_P(RecorderBesideAnotherSession, HandsTheRecordingToAnEditorItStartsInItsOwnSession)
{
    // The editor of the other session, on the bus of its own runtime folder.
    QProcess* elsewhere = startEditor({makeProject(QStringLiteral("elsewhere.klwp"))});
    ASSERT_FALSE(session.waitForWindow(QStringLiteral("^Klipwerk - elsewhere *$")).isEmpty());
    QByteArray elsewhereSays;
    auto const elsewhereLog = [&] {
        elsewhereSays += elsewhere->readAllStandardError();
        return elsewhereSays;
    };
    ASSERT_TRUE(ProgramSession::waitFor([&] { return elsewhereLog().contains(" is ready ("); }, 30000))
        << elsewhereSays.toStdString();

    QProcess* recorder = startRecorder();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(ProgramSession::waitFor([&] { return recorderSessionSays().contains("UI state 1"); }, 30000))
        << recorderSessionSays().toStdString();
    ASSERT_FALSE(recorderSession.waitForWindow(kPanel).isEmpty());
    // A recording of some frames between two presses of the start-stop hotkey.
    QStringList const keys {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+shift+F9")};
    recorderSession.run(QStringLiteral("xdotool"), keys);
    ASSERT_TRUE(ProgramSession::waitFor([&] { return recorderSessionSays().contains("UI state 5"); }, 30000))
        << recorderSessionSays().toStdString();
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            return recorderSessionSays().contains("StartCapture()") && recordings().size() == 1
                && QFileInfo(recordings().first()).size() > 20000;
        },
        30000));
    recorderSession.grab(QStringLiteral("recording"));
    recorderSession.run(QStringLiteral("xdotool"), keys);
    ASSERT_TRUE(ProgramSession::waitFor([&] { return recorderSessionSays().contains("UI state 6"); }, 30000))
        << recorderSessionSays().toStdString();

    // Handed over to an editor started in the recorder's session; the recorder then leaves.
    ASSERT_TRUE(ProgramSession::waitForExit(recorder, 120000)) << recorderSessionSays().toStdString();
    EXPECT_EQ(recorder->exitCode(), 0);
    QByteArray const recording = QFile::encodeName(recordings().value(0));
    auto const received = [&](QByteArray const& log) {
        for (QByteArray const& line : log.split('\n')) {
            if (line.contains("OnMessage (from, what): ") && line.contains("<ADD_FILES:") && line.contains(recording))
                return true;
        }
        return false;
    };
    // The new editor, still starting, may read the files after the recorder has gone.
    EXPECT_TRUE(ProgramSession::waitFor([&] { return received(recorderSessionSays()); }, 30000))
        << recorderSessionSays().toStdString();
    QByteArray const says = recorderSessionSays();
    EXPECT_FALSE(says.contains("already run"));
    EXPECT_FALSE(says.contains("Could not transfer to the editor"));
    EXPECT_FALSE(RecorderTest::RecorderProcesses(QStringLiteral(KW_KLIPWERK_APP), recorderSession.runtime()).isEmpty());
    EXPECT_FALSE(recorderSession.waitForWindow(QStringLiteral("^Klipwerk - ")).isEmpty());
    recorderSession.grab(QStringLiteral("editor-of-the-recorders-session"));

    // Each session's programs met on a bus of their own, and the other editor heard nothing.
    EXPECT_TRUE(elsewhereLog().contains(" is ready (" + QFile::encodeName(session.runtime()) + "/"));
    EXPECT_GE(says.count(" is ready (" + QFile::encodeName(recorderSession.runtime()) + "/"), 2);
    EXPECT_FALSE(says.contains("has alredy connected"));
    EXPECT_FALSE(elsewhereLog().contains("has alredy connected"));
    EXPECT_FALSE(received(elsewhereLog()));
    EXPECT_EQ(elsewhere->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecorderBesideAnotherSession,
    ::testing::Values(OtherSessionCase {"TemporaryFoldersOfTheirOwn", false}, OtherSessionCase {"SharedTemporaryFolder", true}),
    [](::testing::TestParamInfo<OtherSessionCase> const& info) { return info.param.name; });
