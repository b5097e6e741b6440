// The recorder program started as the editor starts it, hidden to the tray, a second time, and quit.

#include "RecorderProcesses.h"

#include <ipctest/SiblingLock.h>
#include <testsupport/ProgramSession.h>
#include <testsupport/PulseDaemon.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using Klipwerk::Test::ProgramSession;

namespace {

QString const kPanel = QStringLiteral("^Klipwerk$");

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

    // Other tests run programs under the recorder's name, which the editor and the bus tests would take for
    // this one.
    Klipwerk::Test::SiblingLock lock;
    ProgramSession session {QSize(1280, 800)};
    Klipwerk::Test::PulseDaemon pulse;
};

TEST_F(RecorderProgram, StartedByTheEditorShowsTheConfiguringPanel)
{
    QProcess* recorder = startAsTheEditorDoes();
    ASSERT_NE(recorder, nullptr);
    ASSERT_FALSE(session.waitForWindow(kPanel).isEmpty()) << recorder->readAllStandardError().toStdString();
    // The panel and the frame of the area it records carry the same title; the panel is the one drawn in
    // the light window colour, the frame an orange line on the black screen.
    QColor const light(239, 239, 239);
    QColor const orange(255, 170, 60);
    QRect panel;
    QImage shot;
    ASSERT_TRUE(ProgramSession::waitFor(
        [&] {
            shot = session.grab(QStringLiteral("panel"));
            for (QString const& window : session.windows(kPanel)) {
                QRect const area = session.geometry(window);
                if (area.isValid()
                    && ProgramSession::countColour(shot, area, light, 24) > area.width() * area.height() / 2)
                    panel = area;
            }
            return panel.isValid() && ProgramSession::hasColour(shot, shot.rect(), orange, 60, 400);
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

} // namespace
