// The recorder program started as the editor starts it, hidden to the tray, a second time, and quit.

#include "RecorderProcesses.h"

#include <testsupport/ProgramSession.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/X11Rig.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

using Klipwerk::Test::ProgramSession;

namespace {

QString const kPanel = QStringLiteral("^Klipwerk$");
QSize const kScreen(1280, 800);
// A window of the program in the light window colour; the area's frame an orange line on the black screen.
QColor const kLight(239, 239, 239);
QColor const kOrange(255, 170, 60);

bool drawnAsAWindow(QImage const& shot, QRect const& area)
{
    return area.isValid() && ProgramSession::countColour(shot, area, kLight, 24) > area.width() * area.height() / 2;
}

class RecorderProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.isReady()) << session.error().toStdString();
        KW_START_PULSE(pulse);
        pulse.shareWith(session);
        // The capture module tells its states at the info level.
        session.setEnvironment(QStringLiteral("GLOG_minloglevel"), QStringLiteral("0"));
    }

    // As the editor's record button does: from the editor's folder, an empty first argument.
    QProcess* startAsTheEditorDoes(QStringList const& more = {})
    {
        return session.start(QStringLiteral(KW_DAPPLETON),
            QStringList {QString(), QStringLiteral("--source"), QStringLiteral("Klipwerk")} + more,
            QFileInfo(QStringLiteral(KW_DAPPLETON)).absolutePath());
    }

    // Copies of this program within this session (other tests run their own).
    int recorderProcesses() const
    {
        return RecorderTest::RecorderProcesses(QStringLiteral(KW_DAPPLETON), session.runtime()).size();
    }

    static bool logSays(QProcess* process, QByteArray& log, QByteArray const& what)
    {
        log += process->readAllStandardError();
        return log.contains(what);
    }

    // Started as the editor starts it, with the whole screen as the last area and no count-down (what the
    // recorder keeps between runs, written before it starts); null unless its configuring panel is ready.
    QProcess* startReadyToRecordTheWholeScreen(QByteArray& log)
    {
        {
            QSettings stored(session.root() + QStringLiteral("/config/vorlix/tarnwell.ini"), QSettings::IniFormat);
            // Left, top, right and bottom, inclusive, four bytes each, most significant first.
            QByteArray rect;
            for (int corner : {0, 0, kScreen.width() - 1, kScreen.height() - 1})
                for (int shift : {24, 16, 8, 0})
                    rect.append(char((corner >> shift) & 0xff));
            stored.setValue(QStringLiteral("Capturing%2FPreset%2FLastRecordRect"), rect);
            stored.setValue(QStringLiteral("tw%2FUi%2FShowCountdown"), false);
        }
        QProcess* recorder = startAsTheEditorDoes();
        if (recorder && ProgramSession::waitFor([&] { return logSays(recorder, log, "UI state 1"); }, 60000))
            return recorder;
        ADD_FAILURE() << "not ready: " << log.toStdString();
        return nullptr;
    }

    // The recorder's visible windows smaller than the screen (the area's frame covers all of it) and at
    // least this tall.
    QStringList panels(int minimumHeight) const
    {
        QStringList found;
        for (QString const& window : session.windows(kPanel)) {
            QRect const area = session.geometry(window);
            if (area.isValid() && area.width() < kScreen.width() && area.height() >= minimumHeight)
                found << window;
        }
        return found;
    }

    // Does something until it shows, each try given its time: a button or hotkey still off (stopping is
    // allowed a second after the start) takes none.
    static bool tryUntil(std::function<bool()> const& act, std::function<bool()> const& done)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!act())
                return false;
            if (ProgramSession::waitFor(done, 3000))
                return true;
        }
        return false;
    }

    ProgramSession session {kScreen};
    Klipwerk::Test::PulseDaemon pulse;
};

TEST_F(RecorderProgram, StartedByTheEditorShowsTheConfiguringPanel)
{
    QProcess* recorder = startAsTheEditorDoes();
    ASSERT_NE(recorder, nullptr);
    ASSERT_FALSE(session.waitForWindow(kPanel).isEmpty()) << recorder->readAllStandardError().toStdString();
    // The panel and the frame of the area it records carry the same title; the panel is the one drawn as a
    // window.
    QRect panel;
    QImage shot;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            shot = session.grab(QStringLiteral("panel"));
            for (QString const& window : session.windows(kPanel)) {
                QRect const area = session.geometry(window);
                if (drawnAsAWindow(shot, area))
                    panel = area;
            }
            return panel.isValid() && ProgramSession::hasColour(shot, shot.rect(), kOrange, 60, 400);
        },
        20000));
    EXPECT_GT(panel.width(), 300);
    EXPECT_GT(panel.height(), 60);
    // Its controls are drawn on it: darker text and edges among the light.
    EXPECT_TRUE(ProgramSession::hasColour(shot, panel, Qt::black, 90, 200));
    EXPECT_EQ(recorder->state(), QProcess::Running);
}

TEST_F(RecorderProgram, HiddenToTheTrayShowsNoPanelUntilStartedAgain)
{
    QProcess* first = startAsTheEditorDoes({QStringLiteral("--hideAppToTrayOnStart=true")});
    ASSERT_NE(first, nullptr);
    QByteArray log;
    // The automatic update check runs from the event loop some seconds after the start: by then a panel
    // would have shown.
    ASSERT_TRUE(ProgramSession::waitFor([&] { return logSays(first, log, "Update check (silent)"); }, 60000))
        << log.toStdString();
    EXPECT_TRUE(session.windows(kPanel).isEmpty());
    session.grab(QStringLiteral("hidden"));

    // A second start hands over to the first, which shows its panel, and ends.
    QProcess* second = startAsTheEditorDoes();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ProgramSession::waitForExit(second, 30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    EXPECT_FALSE(session.waitForWindow(kPanel).isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(recorderProcesses(), 1);
}

TEST_F(RecorderProgram, ALinkGivenToASecondStartOpensTheSettingsOfTheFirst)
{
    QProcess* first = startAsTheEditorDoes();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(session.waitForWindow(kPanel).isEmpty());
    int const shown = session.windows(kPanel).size();

    QProcess* second = session.start(QStringLiteral(KW_DAPPLETON), {QStringLiteral("twm://showsettingsdialog/Files")});
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ProgramSession::waitForExit(second, 30000));
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // The settings dialog carries the program's title too.
    EXPECT_TRUE(ProgramSession::waitFor([&] { return session.windows(kPanel).size() > shown; }, 30000));
    session.grab(QStringLiteral("settings"));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(recorderProcesses(), 1);
}

TEST_F(RecorderProgram, QuittingEndsTheProgramCleanly)
{
    QProcess* recorder = startAsTheEditorDoes();
    ASSERT_NE(recorder, nullptr);
    QString const panel = session.waitForWindow(kPanel);
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(session.key(panel, QStringLiteral("ctrl+q")));
    ASSERT_TRUE(ProgramSession::waitForExit(recorder, 30000));
    EXPECT_EQ(recorder->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(recorder->exitCode(), 0) << recorder->readAllStandardError().toStdString();
    EXPECT_EQ(recorderProcesses(), 0);
}

// A termination signal (a logout, `kill`) ends the recorder as its own quit does.
TEST_F(RecorderProgram, ATerminationSignalEndsTheProgramAsItsQuitDoes)
{
    QProcess* recorder = startAsTheEditorDoes();
    ASSERT_NE(recorder, nullptr);
    ASSERT_FALSE(session.waitForWindow(kPanel).isEmpty());
    recorder->terminate();
    ASSERT_TRUE(ProgramSession::waitForExit(recorder, 30000));
    EXPECT_EQ(recorder->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(recorder->exitCode(), 0) << recorder->readAllStandardError().toStdString();
    EXPECT_EQ(recorderProcesses(), 0);
}

// A desktop with a window manager but no tray: the recording panel is the only way to stop a recording of
// the whole screen, and it stays there to be clicked.
TEST_F(RecorderProgram, AWholeScreenRecordingWithoutATrayStopsAtAClickOnStop)
{
    Klipwerk::Test::WindowManager manager(session.display());
    KW_START_WINDOW_MANAGER(manager);
    QByteArray log;
    QProcess* recorder = startReadyToRecordTheWholeScreen(log);
    ASSERT_NE(recorder, nullptr);
    QString configuring;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            configuring = panels(60).value(0);
            return !configuring.isEmpty();
        },
        30000));
    // Clicked once settled, where it lies and what it shows the same on two looks in a row: a panel still laid
    // out or placed takes the click elsewhere.
    QRect panel;
    QImage shown;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            QRect const area = session.geometry(configuring);
            QImage const shot = session.grab(QStringLiteral("configuring")).copy(area);
            bool const settled = area.isValid() && area == panel && shot == shown;
            panel = area;
            shown = shot;
            return settled;
        },
        30000));
    // The record button, right of the sound controls, below the menu bar.
    ASSERT_TRUE(session.click(configuring, QPoint(panel.width() - 13, 21 + (panel.height() - 21) / 2)));
    ASSERT_TRUE(ProgramSession::waitFor([&] { return logSays(recorder, log, "UI state 5"); }, 30000))
        << log.toStdString();

    QString recording;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            const QStringList shown = panels(120);
            recording = shown.size() == 1 && shown.first() != configuring ? shown.first() : QString();
            return !recording.isEmpty();
        },
        30000))
        << "no recording panel on the screen";
    session.grab(QStringLiteral("recording"));
    ASSERT_FALSE(recording.isEmpty());
    // Stop: the last of its three buttons, above its caption.
    QRect const area = session.geometry(recording);
    EXPECT_TRUE(tryUntil([&] { return session.click(recording, QPoint(area.width() - 22, area.height() / 2 - 12)); },
        [&] { return logSays(recorder, log, "UI state 6"); }))
        << log.toStdString();
    session.grab(QStringLiteral("stopped"));
}

// Nothing set in the shortcuts yet: the keys the program comes with start, photograph and stop a recording.
TEST_F(RecorderProgram, AFreshUsersDefaultHotkeysStartShootAndStopARecording)
{
    QByteArray log;
    QProcess* recorder = startReadyToRecordTheWholeScreen(log);
    ASSERT_NE(recorder, nullptr);
    // Pressed on the keyboard (XTEST) with whatever window has the focus: the keys are the whole screen's.
    auto const press = [&](QString const& keys) {
        return [this, keys] {
            int code = 0;
            session.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys},
                &code);
            return code == 0;
        };
    };
    QDir const shots(session.home() + QStringLiteral("/Pictures/Vorlix Klipwerk"));
    auto const screenshots = [&] { return shots.entryList({QStringLiteral("Screenshot *")}, QDir::Files).size(); };
    EXPECT_TRUE(tryUntil(press(QStringLiteral("ctrl+shift+F9")), [&] { return logSays(recorder, log, "UI state 5"); }))
        << log.toStdString();
    EXPECT_TRUE(tryUntil(press(QStringLiteral("ctrl+shift+F11")), [&] { return screenshots() > 0; }))
        << log.toStdString();
    EXPECT_TRUE(tryUntil(press(QStringLiteral("ctrl+shift+F9")), [&] { return logSays(recorder, log, "UI state 6"); }))
        << log.toStdString();
}

// The area's frame is drawn over the desktop, but not over the settings the user opened: with a window manager
// the dialog would otherwise sit under the frame.
TEST_F(RecorderProgram, TheSettingsDialogIsDrawnAboveTheAreaFrame)
{
    Klipwerk::Test::WindowManager manager(session.display());
    KW_START_WINDOW_MANAGER(manager);
    QProcess* first = startAsTheEditorDoes();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(session.waitForWindow(kPanel).isEmpty());
    QStringList const before = session.windows(kPanel);
    QProcess* second
        = session.start(QStringLiteral(KW_DAPPLETON), {QStringLiteral("twm://showsettingsdialog/General")});
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(ProgramSession::waitForExit(second, 30000));
    QString dialog;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            for (QString const& window : session.windows(kPanel))
                if (!before.contains(window))
                    dialog = window;
            return !dialog.isEmpty();
        },
        30000));
    // The default area's frame crosses where the dialog opens; once the dialog is drawn, none of it shows there.
    QImage shot;
    QRect area;
    EXPECT_TRUE(ProgramSession::waitFor(
        [&] {
            shot = session.grab(QStringLiteral("settings"));
            area = session.geometry(dialog);
            return drawnAsAWindow(shot, area) && ProgramSession::countColour(shot, area, kOrange, 60) == 0;
        },
        20000))
        << ProgramSession::countColour(shot, area, kOrange, 60) << " pixels of the frame over the dialog";
    // The frame itself is still on the screen.
    EXPECT_TRUE(ProgramSession::hasColour(shot, shot.rect(), kOrange, 60, 400));
}

} // namespace
