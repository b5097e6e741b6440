#pragma once

#include "Module/Common/Predeclare.h"

#include <corebase/PropagateConstPtr.h>

#include <memory>

class QDialog;

namespace Vorlix::TW::Module::Common {

// Makes the common module's dialogs over the current parent window. The caller owns each dialog.
class Factory : public std::enable_shared_from_this<Factory>
{
public:
    // Any null service throws std::logic_error.
    Factory(std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& hotkeyManager,
        std::shared_ptr<Tarnwell::IUserSettingsController> const& userSettingsController,
        std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettingsController,
        std::shared_ptr<App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<App::ISettingsManager> const& settingsManager,
        std::shared_ptr<App::ILinksGenerator> const& linksGenerator,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
        std::shared_ptr<Tarnwell::DeviceMonitor> const& deviceMonitor,
        std::shared_ptr<Tarnwell::SchedulerSettings> const& schedulerSettings,
        std::shared_ptr<Tarnwell::ISettingsWatcher> const& settingsWatcher,
        std::shared_ptr<Tarnwell::SocialSettings> const& socialSettings,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider);
    ~Factory();

    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Tarnwell::UI::SettingsDialog* CreateSettingsDialog() const;
    QDialog* CreateAboutDialog() const;

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Common
