#include "Autotest/Controller.h"
#include "Autotest/ExitRequest.h"
#include "Autotest/Object.h"
#include "Autotest/View.h"

#include "PubSub/Publisher.h"
#include "Types/String.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Autotest::ActionType;
using Autotest::Object;
using Autotest::TestType;

namespace {

// A driver that writes down what it is asked to do, and may end the run from inside a step.
class StepLog : public Autotest::View, public PubSub::Publisher<Autotest::ExitRequest>
{
public:
    StepLog()
        : PubSub::Agent("AutotestEngineTest::StepLog")
    { }

    void stepChanged(Object const* test) override { steps << "step " + QString::number(int(test->currentAction)); }
    void openProject(Object const* test) override { did("open project", test); }
    void setExportSettings(Object const* test) override { did("set export settings", test); }
    void startExport(Object const* test) override { did("start export", test); }
    void exitEditor(Object const* test) override { did("exit editor", test); }
    void checkVideoEffects(Object const* test) override { did("check video effects", test); }
    void checkTransitions(Object const* test) override { did("check transitions", test); }
    void openFiles(Object const* test) override { did("open files", test); }

    QStringList steps;
    QString exitDuring;
    std::function<void(Object const*)> inspect;
    int added = 0;
    int removed = 0;

protected:
    void autotestAdded(Object const*) override { ++added; }
    void autotestRemoved(Object const*) override { ++removed; }

private:
    void did(QString const& step, Object const* test)
    {
        steps << step;
        if (inspect)
            inspect(test);
        if (step == exitDuring)
            publish(Autotest::ExitRequest(test));
    }
};

// Asks for the addition of a run, as the command-line parser does.
class Requester : public Autotest::View
{
public:
    Requester()
        : PubSub::Agent("AutotestEngineTest::Requester")
    { }
    Object* request(TestType type)
    {
        auto test = std::make_unique<Object>();
        test->testType = type;
        test->inputProject = &project;
        Object* raw = test.release();
        doAdd(raw, false);
        return raw;
    }
    Types::String project {QStringLiteral("/in/project.klwp")};
};

bool runUntil(std::function<bool()> const& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList withSteps(std::vector<std::pair<int, char const*>> const& steps)
{
    QStringList all;
    for (auto const& [action, name] : steps)
        all << "step " + QString::number(action) << name;
    return all;
}

struct PlayCase
{
    char const* name;
    TestType type;
    QStringList expected;
};

TEST(AutotestEngine, EachTestTypePlaysItsStepsOnALaterTurnAndEndsWithTheExit)
{
    std::vector<PlayCase> const cases = {
        {"export", TestType::ExportTimeMeasure,
            withSteps({{0, "open project"}, {1, "set export settings"}, {2, "start export"}, {3, "exit editor"}})},
        {"video effects", TestType::CheckVideoEffects, withSteps({{4, "check video effects"}, {3, "exit editor"}})},
        {"transitions", TestType::CheckTransitions, withSteps({{5, "check transitions"}, {3, "exit editor"}})},
        {"open files", TestType::OpenFiles, withSteps({{6, "open files"}, {3, "exit editor"}})},
        // Already at the exit step: no step is played, and the run is still removed.
        {"unknown type", TestType(9), {}},
    };
    for (PlayCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Autotest::Controller controller;
        StepLog log;
        Requester requester;
        requester.request(c.type);
        EXPECT_EQ(controller.runCount(), 1);
        EXPECT_EQ(log.added, 1);
        EXPECT_TRUE(log.steps.isEmpty()) << "nothing runs inside the add request";
        ASSERT_TRUE(runUntil([&] { return controller.runCount() == 0; }));
        EXPECT_EQ(log.steps, c.expected);
        EXPECT_EQ(log.removed, 1);
        EXPECT_EQ(log.testObject(), nullptr);
        EXPECT_EQ(requester.testObject(), nullptr);
    }
}

TEST(AutotestEngine, AnExitRequestDuringAStepDropsTheRemainingSteps)
{
    Autotest::Controller controller;
    StepLog log;
    log.exitDuring = "open project";
    Requester requester;
    requester.request(TestType::ExportTimeMeasure);
    ASSERT_TRUE(runUntil([&] { return controller.runCount() == 0; }));
    EXPECT_EQ(log.steps, withSteps({{0, "open project"}, {3, "exit editor"}}));
    EXPECT_EQ(log.removed, 1);
}

TEST(AutotestEngine, TheRunKeepsCopiesOfItsTextsAndNoneIsNull)
{
    Autotest::Controller controller;
    StepLog log;
    std::vector<QString> texts;
    bool ownCopy = false;
    auto requester = std::make_unique<Requester>();
    Types::String const* asked = &requester->project;
    log.inspect = [&](Object const* test) {
        if (texts.empty()) {
            for (Types::String const* text : {test->inputProject, test->outputFile, test->preset, test->saveCheckPath})
                texts.push_back(text ? QString(*text) : QStringLiteral("<null>"));
            ownCopy = test->inputProject != asked;
        }
    };
    requester->request(TestType::ExportTimeMeasure);
    // The requester and its texts may be gone before the first step runs.
    requester.reset();
    ASSERT_TRUE(runUntil([&] { return controller.runCount() == 0; }));
    EXPECT_EQ(texts, (std::vector<QString> {"/in/project.klwp", "", "", ""}));
    EXPECT_TRUE(ownCopy);
}

TEST(AutotestEngine, DestroyingTheControllerEndsARunWithoutPlayingIt)
{
    StepLog log;
    {
        Autotest::Controller controller;
        Requester requester;
        requester.request(TestType::ExportTimeMeasure);
        EXPECT_EQ(log.added, 1);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.steps.isEmpty());
    EXPECT_EQ(log.removed, 1);
    EXPECT_EQ(log.testObject(), nullptr);
}

} // namespace
