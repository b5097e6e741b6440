#include "RunnerFakes.h"

#include "ModuleRunner/ModuleRunner.h"

#include <Hypodermic/Hypodermic.h>
#include <testsupport/LogLines.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Vorlix::TW;
using namespace Vorlix::TW::Test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using RunState = Module::IModule::RunState;

// A test host: the common module, the capturing module, one handler, an extension taking the capturing module
// and one taking handlers, in that order of registration.
std::shared_ptr<Hypodermic::Container> TestHost(std::shared_ptr<CallLog> const& log)
{
    Hypodermic::ContainerBuilder builder;
    builder.registerInstance(log).as<CallLog>();
    builder.registerType<FakeCommonModule>().as<Module::IModule>();
    builder.registerType<FakeCapturingModule>().as<Module::IModule>();
    builder.registerType<FakeHandler>().as<Module::IHandler>();
    builder.registerType<CapturingOnlyExtension>().as<Extension::IExtension>();
    builder.registerType<HandlerOnlyExtension>().as<Extension::IExtension>();
    return builder.build();
}

template <class T> T* Find(ModuleRunner const& runner)
{
    for (auto* module : runner.GetModules()) {
        if (auto* typed = dynamic_cast<T*>(module))
            return typed;
    }
    return nullptr;
}

} // namespace

TEST(ModuleRunner, ConfigurePairsEverythingInOrderAndRunStartsOnlyTheCapturingModule)
{
    auto log = std::make_shared<CallLog>();
    ModuleRunner runner;
    runner.Configure(TestHost(log));
    runner.RunModules(RunState::Normal);

    EXPECT_THAT(log->calls,
        ElementsAreArray({
            "handler SetRunner",
            "common SetRunner",
            "common SetHandler handler",
            "capturing SetRunner",
            "capturing SetHandler handler",
            "scheduling AttchToModule common",
            "scheduling AttchToModule capturing",
            "capturing AttachExtension scheduling",
            "scheduling AttchToHandler handler",
            "link AttchToModule common",
            "link AttchToModule capturing",
            "link AttchToHandler handler",
            "handler AttachExtension link",
            "common RegisterPresetActions",
            "capturing RegisterPresetActions",
            "common PublishPresetStorage 2",
            "capturing PublishPresetStorage 2",
            "capturing Activate 0",
        }));
    ASSERT_EQ(runner.GetModules().size(), 2u);
    EXPECT_EQ(Find<FakeCommonModule>(runner)->runner, &runner);
    EXPECT_EQ(Find<FakeCapturingModule>(runner)->runner, &runner);
    EXPECT_EQ(runner.GetActiveModule(), static_cast<Module::IModule*>(Find<FakeCapturingModule>(runner)));
    EXPECT_EQ(runner.GetModule<Module::Common::IModule>(), Find<FakeCommonModule>(runner));
}

TEST(ModuleRunner, RunModulesPassesTheStateToEveryCapturingModuleAndNothingElse)
{
    for (auto state : {RunState::Normal, RunState::Hidden, RunState::Visible}) {
        auto log = std::make_shared<CallLog>();
        ModuleRunner runner;
        runner.AttachModule(std::make_shared<FakeCapturingModule>(log, "first"));
        runner.AttachModule(std::make_shared<FakeCommonModule>(log));
        runner.AttachModule(std::make_shared<FakePlainModule>(log));
        runner.AttachModule(std::make_shared<FakeCapturingModule>(log, "second"));
        runner.RunModules(state);
        std::string const number = std::to_string(static_cast<int>(state));
        EXPECT_THAT(log->calls, ElementsAre("first Activate " + number, "second Activate " + number));
    }

    auto log = std::make_shared<CallLog>();
    ModuleRunner withoutCapturing;
    withoutCapturing.AttachModule(std::make_shared<FakeCommonModule>(log));
    withoutCapturing.RunModules(RunState::Normal);
    EXPECT_TRUE(log->calls.empty());
}

TEST(ModuleRunner, ReleasesStorageThenExtensionsThenModulesThenHandlers)
{
    auto log = std::make_shared<CallLog>();
    {
        ModuleRunner runner;
        runner.Configure(TestHost(log));
        log->calls.clear();
    }
    EXPECT_THAT(log->calls,
        ElementsAre(
            "~preset common", "~preset capturing", "~scheduling", "~link", "~common", "~capturing", "~handler"));
}

TEST(ModuleRunner, AFailingResolutionPropagatesAndSkipsThePairing)
{
    struct NeedsAbsentService : FakeHandler
    {
        NeedsAbsentService(std::shared_ptr<CallLog> const& log, std::shared_ptr<Named> const&)
            : FakeHandler(log)
        { }
    };
    auto log = std::make_shared<CallLog>();
    Hypodermic::ContainerBuilder builder;
    builder.registerInstance(log).as<CallLog>();
    builder.registerType<FakeCommonModule>().as<Module::IModule>();
    builder.registerType<NeedsAbsentService>().as<Module::IHandler>();

    ModuleRunner runner;
    EXPECT_THROW(runner.Configure(builder.build()), Hypodermic::ResolutionException);
    EXPECT_EQ(runner.GetModules().size(), 1u) << "what was attached before the failure stays";
    EXPECT_EQ(log->count("common SetRunner"), 0);
}

// Which modules start active, which one is requested (-1: null, 2: one the runner does not hold), what follows.
TEST(ModuleRunner, ActivateDeactivatesTheActiveModuleFirstAndLogsAnUnknownOne)
{
    struct Row
    {
        bool commonActive;
        bool capturingActive;
        int requested; // 0 common, 1 capturing
        std::vector<std::string> calls;
        bool error;
    };
    std::vector<Row> const rows = {
        {true, false, 0, {}, false},
        {false, true, 1, {}, false},
        {true, false, 1, {"common Deactivate", "capturing Activate"}, false},
        {false, false, 1, {"capturing Activate"}, false},
        {false, false, 0, {"common Activate"}, false},
        // the active module is the last activated one of the walk
        {true, true, 0, {"capturing Deactivate", "common Activate"}, false},
        {true, true, 1, {}, false},
        {true, false, -1, {}, true},
        {true, false, 2, {}, true},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(::testing::Message()
            << "active " << row.commonActive << row.capturingActive << " requested " << row.requested);
        auto log = std::make_shared<CallLog>();
        ModuleRunner runner;
        auto common = std::make_shared<FakeCommonModule>(log);
        auto capturing = std::make_shared<FakeCapturingModule>(log);
        FakePlainModule stranger(log);
        runner.AttachModule(common);
        runner.AttachModule(capturing);
        common->activated = row.commonActive;
        capturing->activated = row.capturingActive;
        Module::IModule* const requested = row.requested == 0 ? static_cast<Module::IModule*>(common.get())
            : row.requested == 1                              ? static_cast<Module::IModule*>(capturing.get())
            : row.requested == 2                              ? static_cast<Module::IModule*>(&stranger)
                                                              : nullptr;

        Klipwerk::Test::LogLines lines;
        runner.Activate(requested);
        EXPECT_EQ(log->calls, row.calls);
        EXPECT_EQ(lines.count(google::GLOG_ERROR, "Not found module requested on activaton"), row.error ? 1 : 0);
        if (row.error) {
            EXPECT_EQ(common->activated, row.commonActive);
            EXPECT_EQ(capturing->activated, row.capturingActive);
        }
        log->calls.clear();
    }
}

TEST(ModuleRunner, TheActiveModuleIsTheFirstActivatedOne)
{
    auto log = std::make_shared<CallLog>();
    ModuleRunner runner;
    EXPECT_EQ(runner.GetActiveModule(), nullptr);
    auto common = std::make_shared<FakeCommonModule>(log);
    auto capturing = std::make_shared<FakeCapturingModule>(log);
    runner.AttachModule(common);
    runner.AttachModule(capturing);
    EXPECT_EQ(runner.GetActiveModule(), nullptr);
    capturing->activated = true;
    EXPECT_EQ(runner.GetActiveModule(), static_cast<Module::IModule*>(capturing.get()));
    common->activated = true;
    EXPECT_EQ(runner.GetActiveModule(), static_cast<Module::IModule*>(common.get()));
}

TEST(ModuleRunner, ActionsGoToTheFirstCommonModuleOnly)
{
    auto log = std::make_shared<CallLog>();
    ModuleRunner runner;
    EXPECT_FALSE(runner.ProcessAction("KnownAction")) << "without a common module";

    runner.AttachModule(std::make_shared<FakeCapturingModule>(log));
    EXPECT_FALSE(runner.ProcessAction("KnownAction"));
    runner.AttachModule(std::make_shared<FakeCommonModule>(log, "first"));
    runner.AttachModule(std::make_shared<FakeCommonModule>(log, "second"));
    EXPECT_TRUE(runner.ProcessAction("KnownAction"));
    EXPECT_FALSE(runner.ProcessAction("ActionQuit"));
    EXPECT_THAT(log->calls, ElementsAre("first ProcessAction KnownAction", "first ProcessAction ActionQuit"));
}
