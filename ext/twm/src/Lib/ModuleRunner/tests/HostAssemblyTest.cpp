#include "Extension/IExtension.h"
#include "Extension/Register.h"
#include "Module/Capturing/Module.h"
#include "Module/CapturingHandler.h"
#include "Module/Common/Module.h"
#include "ModuleRunner/ModuleRunner.h"
#include "ModuleRunner/Registration.h"

#include <CommonHost.h>

#include <Hypodermic/Hypodermic.h>
#include <Util/App/IPCController.h>
#include <libApplication/CustomizationManager.h>
#include <testsupport/Wait.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Vorlix::TW;
using RunState = Module::IModule::RunState;

bool PanelShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VideoPanel") && widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The program's own registrations over the real services: everything is built, paired and the capturing
// module alone starts.
TEST(HostAssembly, TheServiceTableBuildsEveryPartAndARunStartsTheCapturingModule)
{
    CommonTest::CommonHost host;
    Hypodermic::ContainerBuilder builder;
    RegisterModuleIoC(builder);
    Extension::Register(builder);
    host.Register(builder);
    builder.registerInstance(std::make_shared<Vorlix::Tarnwell::IPCController>(host.kit.customization))
        .as<Vorlix::Tarnwell::IPCController>();
    auto const container = builder.build();
    EXPECT_EQ(container->resolveAll<Extension::IExtension>().size(), 4u);
    ASSERT_EQ(container->resolveAll<Module::IHandler>().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<CapturingHandler>(container->resolve<Module::IHandler>()), nullptr);

    ModuleRunner runner;
    runner.Configure(container);
    auto const modules = runner.GetModules();
    ASSERT_EQ(modules.size(), 2u);
    auto* const common = dynamic_cast<Module::Common::Module*>(modules.front());
    auto* const capturing = dynamic_cast<Module::Capturing::Module*>(modules.back());
    ASSERT_NE(common, nullptr);
    ASSERT_NE(capturing, nullptr);
    EXPECT_EQ(runner.GetActiveModule(), nullptr);

    runner.RunModules(RunState::Normal);
    EXPECT_EQ(runner.GetActiveModule(), capturing);
    EXPECT_FALSE(common->IsActivated());
    KW_TRY_VERIFY(PanelShown());

    // Named actions reach the common module; quitting is left to the caller.
    EXPECT_TRUE(runner.ProcessAction("ActionShowStylesheetEditor"));
    EXPECT_FALSE(runner.ProcessAction("ActionQuit"));
    EXPECT_TRUE(capturing->CanQuit());

    runner.Activate(common);
    EXPECT_FALSE(capturing->IsActivated());
    EXPECT_EQ(runner.GetActiveModule(), common);
    KW_TRY_VERIFY(!PanelShown());
}
