// The editor's screen-recording button starts the recorder from the editor's folder.

#include "ProgramSupport.h"
#include "RecorderProcesses.h"

#include <ipctest/SiblingLock.h>
#include <testsupport/PulseDaemon.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

QString const kPanel = QStringLiteral("^Klipwerk$");

// Other tests run programs under the recorder's name, and the editor starts no recorder while one runs.
struct HoldsSiblingLock
{
    Klipwerk::Test::SiblingLock lock;
};

class RecorderFromEditor : private HoldsSiblingLock, public EditorProgram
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
    // The editor starts no recorder while a program of its name runs anywhere for this user (other tests run
    // theirs); it then says so and gives the button back, and the click is tried again.
    QString panel;
    for (int attempt = 0; attempt < 5 && panel.isEmpty(); ++attempt) {
        ASSERT_TRUE(ProgramSession::waitFor(
            [] { return RecorderTest::RecorderProcesses(QStringLiteral(KW_DAPPLETON), QString()).isEmpty(); },
            60000));
        int const refusals = log.count("dappleton already run");
        // The edit panel's screen-recording button, left of the microphone, in the window at its first size.
        ASSERT_TRUE(session.click(window, QPoint(421, 381)));
        ProgramSession::waitFor(
            [&] {
                says("");
                return log.count("dappleton already run") > refusals || !session.windows(kPanel).isEmpty();
            },
            30000);
        panel = session.windows(kPanel).value(0);
    }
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
