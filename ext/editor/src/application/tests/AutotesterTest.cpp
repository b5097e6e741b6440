#include "WindowRig.h"

#include "gui/MainWindow/Autotester.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "util/Autotest/Parser.h"

#include "Autotest/ExitRequest.h"
#include "Autotest/Object.h"
#include "Dialog.h"
#include "PubSub/Subscriber.h"
#include "Timeline/Object.h"

#include <testsupport/TestMedia.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// What the autotest controller would be asked.
class ExitLog : public PubSub::Subscriber<Autotest::ExitRequest>
{
public:
    explicit ExitLog(Autotest::Object const* test)
        : PubSub::Agent("AutotesterTest::ExitLog")
        , m_test(test)
    {
        subscribe(test);
    }
    ~ExitLog() override { unsubscribe(m_test); }
    void notify(Autotest::ExitRequest const&) override { ++exits; }

    int exits = 0;

private:
    Autotest::Object const* m_test;
};

class AutomatedRun : public WindowFixture
{
protected:
    AutomatedRun()
    {
        Dialog::initialize(true);
        makeWindow();
    }
    ~AutomatedRun() override { Dialog::initialize(false); }

    // Publishes the run the options describe, as the application does once the window is ready.
    Autotest::Object const* startRun(QStringList const& options)
    {
        EXPECT_TRUE(parser.parse(QStringList {"klipwerk-app", "--test-mode"} + options));
        parser.start();
        EXPECT_TRUE(window->autotester()->isTestMode());
        return parser.test();
    }

    // Ends a wait that would otherwise never end, so a fault fails instead of hanging.
    void guard()
    {
        QTimer::singleShot(60000, window.get(), [] {
            ADD_FAILURE() << "the driver kept waiting";
            QCoreApplication::exit(1);
        });
    }

    Autotest::Parser parser;
};

TEST_F(AutomatedRun, AFileListedTwiceIsAddedOnceAndWaitedForOnce)
{
    EXPECT_FALSE(window->autotester()->isTestMode());
    QString const clip = Klipwerk::Test::TestMedia::generate("autotest-blue-1s.mp4",
        {"-f", "lavfi", "-i", "color=c=blue:s=160x90:r=25:d=1", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(clip.isEmpty());
    Autotest::Object const* test = startRun({"--test-type", "open-files", "--input-files", clip + ";" + clip});
    ASSERT_TRUE(test);
    ASSERT_EQ(test->inputFiles.size(), 2u);
    guard();
    window->autotester()->openFiles(test);
    // Back once the one file was analysed; it lands on the timeline once.
    Timeline::Object const* timeline = window->timelineProvider()->timeline();
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(spinUntil([&] { return !timeline->clips.empty(); }));
    settle(20);
    EXPECT_EQ(timeline->clips.size(), 1u);
}

TEST_F(AutomatedRun, AProjectThatFailsToLoadEndsTheTestWithoutWaiting)
{
    QString const broken = touch("broken.klwp");
    Autotest::Object const* test = startRun({"--test-type", "export-time-measure", "--input-project", broken});
    ASSERT_TRUE(test);
    ExitLog exits(test);
    guard();
    window->autotester()->openProject(test);
    EXPECT_EQ(exits.exits, 1);
}

// "--test-mode" alone names no project: asking for one would wait for an answer nobody gives.
TEST_F(AutomatedRun, ARunWithoutAProjectEndsTheTestInsteadOfAskingForOne)
{
    Autotest::Object const* test = startRun({});
    ASSERT_TRUE(test);
    ASSERT_EQ(test->inputProject, nullptr);
    ExitLog exits(test);
    guard();
    bool asked = false;
    QTimer::singleShot(0, window.get(), [&asked] { asked = QApplication::activeModalWidget() != nullptr; });
    window->autotester()->openProject(test);
    settle(5);
    EXPECT_EQ(exits.exits, 1);
    EXPECT_FALSE(asked);
}

} // namespace
