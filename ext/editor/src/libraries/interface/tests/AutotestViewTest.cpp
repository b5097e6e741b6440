#include "Autotest/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Autotest::ActionType;

// Publishes one run and moves it on, as the test runner does.
class Runner : public Message::View<Autotest::Object>
{
public:
    Runner()
        : PubSub::Agent("AutotestViewTest::Runner")
    {
        doAdd(&test, true);
    }
    ~Runner() override { doRemove(&test); }

    void edit(void (*change)(Autotest::Object&))
    {
        Autotest::Object edited(test);
        change(edited);
        doChange(&test, &edited);
    }

    Autotest::Object test;
};

// Writes down the hooks it is called with.
class Driver : public Autotest::View
{
public:
    Driver()
        : PubSub::Agent("AutotestViewTest::Driver")
    { }

    void stepChanged(Autotest::Object const* t) override { note("step", t); }
    void openProject(Autotest::Object const* t) override { note("openProject", t); }
    void setExportSettings(Autotest::Object const* t) override { note("setExportSettings", t); }
    void startExport(Autotest::Object const* t) override { note("startExport", t); }
    void exitEditor(Autotest::Object const* t) override { note("exitEditor", t); }
    void checkVideoEffects(Autotest::Object const* t) override { note("checkVideoEffects", t); }
    void checkTransitions(Autotest::Object const* t) override { note("checkTransitions", t); }
    void openFiles(Autotest::Object const* t) override { note("openFiles", t); }

    std::vector<std::string> calls;

private:
    void note(const char* hook, Autotest::Object const* t)
    {
        calls.push_back(t == testObject() ? hook : std::string(hook) + " (another run)");
    }
};

TEST(AutotestView, ANewActionCallsStepChangedThenItsHookAndNothingElseDoes)
{
    struct Case
    {
        const char* what;
        void (*change)(Autotest::Object&);
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"open the project", [](Autotest::Object& t) { t.currentAction = ActionType::OpenProject; },
            {"step", "openProject"}},
        {"fill the export settings", [](Autotest::Object& t) { t.currentAction = ActionType::SetExportSettings; },
            {"step", "setExportSettings"}},
        {"start the export", [](Autotest::Object& t) { t.currentAction = ActionType::StartExport; },
            {"step", "startExport"}},
        {"check the effects", [](Autotest::Object& t) { t.currentAction = ActionType::CheckVideoEffects; },
            {"step", "checkVideoEffects"}},
        {"check the transitions", [](Autotest::Object& t) { t.currentAction = ActionType::CheckTransitions; },
            {"step", "checkTransitions"}},
        {"open the files", [](Autotest::Object& t) { t.currentAction = ActionType::OpenFiles; }, {"step", "openFiles"}},
        {"another field, the same action", [](Autotest::Object& t) { t.projectWidth = 640; }, {}},
        {"an unknown action has no hook", [](Autotest::Object& t) { t.currentAction = ActionType(9); }, {"step"}},
        {"back to the first action", [](Autotest::Object& t) { t.currentAction = ActionType::ExitEditor; },
            {"step", "exitEditor"}},
    };
    Driver driver;
    EXPECT_EQ(driver.testObject(), nullptr);
    {
        Runner runner;
        ASSERT_EQ(driver.testObject(), &runner.test);
        EXPECT_TRUE(driver.calls.empty()) << "publishing the run starts no action";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            driver.calls.clear();
            runner.edit(c.change);
            EXPECT_EQ(driver.calls, c.calls);
        }
        driver.calls.clear();
    }
    EXPECT_TRUE(driver.calls.empty()) << "removing the run starts no action";
    EXPECT_EQ(driver.testObject(), nullptr);
}

} // namespace
