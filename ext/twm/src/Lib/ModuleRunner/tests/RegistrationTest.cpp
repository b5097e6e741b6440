#include "RunnerFakes.h"

#include "Module/Capturing/Module.h"
#include "Module/CapturingHandler.h"
#include "Module/Common/Module.h"
#include "ModuleRunner/ModuleRunner.h"
#include "ModuleRunner/Registration.h"

#include <Hypodermic/Hypodermic.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vorlix::TW;
using namespace Vorlix::TW::Test;
using ::testing::ElementsAre;
using Registrar = void (*)(Hypodermic::ContainerBuilder&);

// Puts the module list back as it was.
class ModuleListSwap
{
public:
    explicit ModuleListSwap(std::vector<ModuleRegistration> replacement)
        : m_saved(AVAILABLE_TW_MODULES)
    {
        AVAILABLE_TW_MODULES = std::move(replacement);
    }
    ~ModuleListSwap() { AVAILABLE_TW_MODULES = m_saved; }
    ModuleListSwap(ModuleListSwap const&) = delete;
    ModuleListSwap& operator=(ModuleListSwap const&) = delete;

private:
    std::vector<ModuleRegistration> m_saved;
};

// Records the handler each module is given, by kind.
class HandlerKindModule : public FakeCapturingModule
{
public:
    explicit HandlerKindModule(std::shared_ptr<CallLog> const& log)
        : FakeCapturingModule(log)
    { }
    void SetHandler(Module::IHandler* handler) override
    {
        add(dynamic_cast<CapturingHandler*>(handler) ? "SetHandler CapturingHandler" : "SetHandler other");
    }
};

} // namespace

TEST(ModuleRegistration, TheCommonModuleIsRegisteredBeforeTheCapturingModule)
{
    ASSERT_EQ(AVAILABLE_TW_MODULES.size(), 2u);
    auto const* first = AVAILABLE_TW_MODULES[0].target<Registrar>();
    auto const* second = AVAILABLE_TW_MODULES[1].target<Registrar>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, &Module::Common::RegisterModuleIoC);
    EXPECT_EQ(*second, &Module::Capturing::RegisterModuleIoC);
}

TEST(ModuleRegistration, EveryListedModuleThenOneHandlerPerEntryPoint)
{
    auto log = std::make_shared<CallLog>();
    ModuleListSwap swap({
        [log](Hypodermic::ContainerBuilder& builder) {
            log->add("register common");
            builder.registerType<FakeCommonModule>().as<Module::IModule>();
        },
        [log](Hypodermic::ContainerBuilder& builder) {
            log->add("register capturing");
            builder.registerType<HandlerKindModule>().as<Module::IModule>();
        },
    });

    Hypodermic::ContainerBuilder once;
    once.registerInstance(log).as<CallLog>();
    RegisterModuleIoC(once);
    EXPECT_THAT(log->calls, ElementsAre("register common", "register capturing"));
    auto onceContainer = once.build();
    EXPECT_EQ(onceContainer->resolveAll<Module::IHandler>().size(), 1u);
    EXPECT_EQ(onceContainer->resolveAll<Module::IModule>().size(), 2u);

    // A host calling both entry points gets the handler twice.
    log->calls.clear();
    Hypodermic::ContainerBuilder both;
    both.registerInstance(log).as<CallLog>();
    RegisterModuleIoC(both);
    RegisterHandlers(both);
    both.registerType<HandlerOnlyExtension>().as<Extension::IExtension>();
    {
        ModuleRunner runner;
        runner.Configure(both.build());
        EXPECT_EQ(log->count("common SetHandler other"), 2);
        EXPECT_EQ(log->count("capturing SetHandler CapturingHandler"), 2);
        EXPECT_EQ(log->count("link AttchToHandler other"), 2);
    }

    Hypodermic::ContainerBuilder handlersOnly;
    RegisterHandlers(handlersOnly);
    auto handlersContainer = handlersOnly.build();
    EXPECT_EQ(handlersContainer->resolveAll<Module::IHandler>().size(), 1u);
    EXPECT_TRUE(handlersContainer->resolveAll<Module::IModule>().empty());
}

TEST(ModuleRegistration, AnEmptyListEntryThrowsBadFunctionCall)
{
    ModuleListSwap swap({ModuleRegistration {}});
    Hypodermic::ContainerBuilder builder;
    EXPECT_THROW(RegisterModuleIoC(builder), std::bad_function_call);
}
