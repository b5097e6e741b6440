#pragma once

#include "Module/AbstractModule.h"
#include "Module/Common/IModule.h"

#include <corebase/PropagateConstPtr.h>

#include <memory>

namespace Hypodermic {
class ContainerBuilder;
}
namespace Vorlix::App {
class ILinksOpener;
}
namespace Vorlix::ExternalStimulus {
class IGateway;
}
namespace Vorlix::Tarnwell {
class SettingsController;
}
namespace Vorlix::Tarnwell::Tracking {
class IStatisticsManager;
}
namespace Vorlix::Tarnwell::UI {
class CaptureTrayIcon;
class ParentProvider;
} // namespace Vorlix::Tarnwell::UI

namespace Vorlix::TW::Module::Common {

class Factory;

// Registers the common module's factory as itself and the module as a Module::IModule.
void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder);

// Everything of the capture program that is not recording: settings, about box, update check, web pages, the
// program's own links. It has no window of its own, and works whether or not it is the active module.
class Module : public Common::IModule, public AbstractModule
{
public:
    // Any null service throws std::logic_error.
    Module(std::shared_ptr<Factory> const& factory,
        std::shared_ptr<Tarnwell::SettingsController> const& settingsController,
        std::shared_ptr<ExternalStimulus::IGateway> const& gateway,
        std::shared_ptr<App::ILinksOpener> const& linksOpener,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager,
        std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon);
    ~Module() override;

    void SetHandler(IHandler* handler) override;

    void ShowSettingsDialog(Tarnwell::UI::SettingDialogPage page) override;
    void ShowAboutDialog() override;
    void ShowUpdatesDialog() override;
    void HideAllActiveWindows() override;
    bool ProcessAction(std::string const& id) override;

protected:
    void DoActivate() override;
    void DoDeactivate() override;

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Common
