#include "Module/Common/Factory.h"

#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILinksGenerator.h>
#include <libTWUiWidgets/StyledAboutBoxDialog.h>

#include <corebase/NotNull.h>

namespace Vorlix::TW::Module::Common {

template <class T> using Service = NotNull<std::shared_ptr<T>>;

class Factory::Impl
{
public:
    Service<Tarnwell::GlobalHotkeyManager> hotkeyManager;
    Service<Tarnwell::IUserSettingsController> userSettingsController;
    Service<Tarnwell::ICaptureSettingsController> captureSettingsController;
    Service<App::ICustomizationManager> customizationManager;
    Service<App::ISettingsManager> settingsManager;
    Service<App::ILinksGenerator> linksGenerator;
    Service<App::ILookAndFeelManager> lookAndFeelManager;
    Service<Tarnwell::DeviceMonitor> deviceMonitor;
    Service<Tarnwell::SchedulerSettings> schedulerSettings;
    Service<Tarnwell::ISettingsWatcher> settingsWatcher;
    Service<Tarnwell::SocialSettings> socialSettings;
    Service<Tarnwell::UI::ParentProvider> parentProvider;
};

Factory::Factory(std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& hotkeyManager,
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
    std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>(std::unique_ptr<Impl>(new Impl {hotkeyManager, userSettingsController,
        captureSettingsController, customizationManager, settingsManager, linksGenerator, lookAndFeelManager,
        deviceMonitor, schedulerSettings, settingsWatcher, socialSettings, parentProvider})))
{ }

Factory::~Factory() = default;

Tarnwell::UI::SettingsDialog* Factory::CreateSettingsDialog() const
{
    return new Tarnwell::UI::SettingsDialog(m_impl->hotkeyManager, m_impl->userSettingsController,
        m_impl->captureSettingsController, m_impl->customizationManager, m_impl->settingsManager,
        m_impl->linksGenerator, m_impl->lookAndFeelManager, m_impl->deviceMonitor, m_impl->schedulerSettings,
        m_impl->settingsWatcher, m_impl->socialSettings, m_impl->parentProvider->GetParent());
}

QDialog* Factory::CreateAboutDialog() const
{
    return new Tarnwell::UI::StyledAboutBoxDialog(
        QString::fromStdString(m_impl->customizationManager->GetProductNameAbout()),
        m_impl->linksGenerator->GetUrl(URLKeys::HOMEPAGE_URL_menuabout), m_impl->parentProvider->GetParent());
}

} // namespace Vorlix::TW::Module::Common
