#include "Module/Common/Module.h"

#include "Module/Common/Factory.h"
#include "Module/Common/TWMPtotocolHandler.h"
#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <Hypodermic/Hypodermic.h>
#include <SettingsController/SettingsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <appactions/ExternalStimulus.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILinksGenerator.h>
#include <libApplication/ILinksOpener.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ISettingsManager.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWApp/IStatisticsManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUserSettings/IUserSettingsController.h>
#include <libTWUserSettings/SocialSettings.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <libVQtUtil/AppVisibility.h>
#include <updatecheck/UpdateManager.h>

#include <corebase/NotNull.h>
#include <corebase/ScopedFunctionCall.h>

#include <QCoreApplication>
#include <QDialog>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace Vorlix::TW::Module::Common {

template <class T> using Service = NotNull<std::shared_ptr<T>>;

class Module::Impl : public QObject
{
public:
    Impl(Module* module, std::shared_ptr<Factory> const& factory,
        std::shared_ptr<Tarnwell::SettingsController> const& settingsController,
        std::shared_ptr<ExternalStimulus::IGateway> const& gateway,
        std::shared_ptr<App::ILinksOpener> const& linksOpener,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager,
        std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon)
        : module(module)
        , linkHandler(module)
        , factory(factory)
        , settingsController(settingsController)
        , gateway(gateway)
        , linksOpener(linksOpener)
        , parentProvider(parentProvider)
        , statisticsManager(statisticsManager)
        , trayIcon(trayIcon)
    {
        FillActions();
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { OnAboutToQuit(); });
        if (auto* application = App::Application::instance())
            connect(application, &App::Application::AutoUpdateCheckRequested, this, [this] { CheckForUpdates(true); });
        linkHandler.RegisterForScheme();
    }

    void FillActions()
    {
        namespace Action = TW::UI::Action;
        auto openLink = [this](URLKeys key) { return [this, key] { linksOpener->OpenUrl(key); }; };
        actionExecutorMap = {
            {Action::ACTION_ABOUT, [this] { module->ShowAboutDialog(); }},
            {Action::ACTION_PREFERENCES, [this] { module->ShowSettingsDialog(Tarnwell::UI::SettingDialogPage::None); }},
            {Action::ACTION_CHECK_FOR_UPDATES, [this] { module->ShowUpdatesDialog(); }},
            {Action::ACTION_HELP, openLink(URLKeys::HELP_URL_menu)},
            {Action::ACTION_FAQ, openLink(URLKeys::FAQ_URL_menu)},
            {Action::ACTION_CONTACT_SUPPORT, openLink(URLKeys::CONTACT_SUPPORT_menu)},
            {Action::ACTION_VORLIX_FACEBOOK, openLink(URLKeys::FACEBOOK_URL_socialtab)},
            {Action::ACTION_VORLIX_INSTAGRAM, openLink(URLKeys::INSTAGRAM_URL_socialtab)},
            {Action::ACTION_VORLIX_YOUTUBE, openLink(URLKeys::YOU_TUBE_URL_socialtab)},
            {Action::ACTION_VORLIX_VK, openLink(URLKeys::VKONTAKTE_URL_socialtab)},
            {Action::ACTION_VORLIX_ODNOKLASSNIKI, openLink(URLKeys::ODNOKLASSNIKI_URL_socialtab)},
            {Action::ACTION_HIDE_OTHERS, [] { Util::hideOtherApplications(); }},
            {Action::ACTION_HIDE_ITSELF, [] { Util::hide(); }},
            {Action::ACTION_GET_MORE_VORLIX_SOFTWARE, openLink(URLKeys::GET_MORE_SOFTWARE_URL_menu)},
            {Action::ACTION_SHOW_STYLESHEET_EDITOR,
                [this] {
                    if (styleSheetEditor)
                        styleSheetEditor->show();
                }},
        };
    }

    void CheckForUpdates(bool automatic)
    {
        App::UpdateManager::CheckForUpdates(
            gateway.get(), this, automatic, [this] { return parentProvider->GetParent(); }, {});
    }

    void OnAboutToQuit()
    {
        auto* stimuli = dynamic_cast<Tarnwell::IExternalStimulusHandler*>(gateway.get().get());
        if (!stimuli)
            return;
        // No outside action may start while the program goes down.
        stimuli->BeginBusyA();
        Core::ScopedFunctionCall busy([stimuli] { stimuli->EndBusyA(); });
        stimuli->UnregisterActionHandler(this);
    }

    Module* module;
    TWMPtotocolHandler linkHandler;
    Service<Factory> factory;
    Service<Tarnwell::SettingsController> settingsController;
    Service<ExternalStimulus::IGateway> gateway;
    Service<App::ILinksOpener> linksOpener;
    Service<Tarnwell::UI::ParentProvider> parentProvider;
    Service<Tarnwell::Tracking::IStatisticsManager> statisticsManager;
    Service<Tarnwell::UI::CaptureTrayIcon> trayIcon;
    // Never filled by this module.
    std::unique_ptr<QWidget> styleSheetEditor;
    QMap<QString, std::function<void()>> actionExecutorMap;
};

void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder)
{
    builder.registerType<Factory>().asSelf();
    builder.registerType<Module>().as<::Vorlix::TW::Module::IModule>();
}

Module::Module(std::shared_ptr<Factory> const& factory,
    std::shared_ptr<Tarnwell::SettingsController> const& settingsController,
    std::shared_ptr<ExternalStimulus::IGateway> const& gateway, std::shared_ptr<App::ILinksOpener> const& linksOpener,
    std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
    std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager,
    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>(std::make_unique<Impl>(
        this, factory, settingsController, gateway, linksOpener, parentProvider, statisticsManager, trayIcon)))
{ }

Module::~Module() = default;

void Module::SetHandler(IHandler*)
{ }

void Module::DoActivate()
{ }

void Module::DoDeactivate()
{ }

void Module::ShowSettingsDialog(Tarnwell::UI::SettingDialogPage page)
{
    auto* tray = m_impl->trayIcon.get().get();
    tray->Enable(false);
    Core::ScopedFunctionCall enableTray([tray] { tray->Enable(true); });

    QPointer<Tarnwell::UI::SettingsDialog> dialog = m_impl->factory->CreateSettingsDialog();
    m_impl->statisticsManager->RegisterWidget(dialog);
    dialog->SetSelectedPage(page);
    const int result = dialog->exec();
    if (result == QDialog::Accepted)
        m_impl->settingsController->SaveChanges();
    else
        m_impl->settingsController->DiscardChanges();
    if (dialog)
        dialog->deleteLater();

    App::OpenglSwitchHelper switcher(m_impl->parentProvider->GetParent());
    if (switcher.requiredType() != App::OpenglSwitchHelper::Unknown && switcher.applyRequiredSwitch({}, 0, 2)) {
        if (auto* application = App::Application::instance())
            application->TryToRestart(Enums::WorkingMode(1), QString());
    }
}

void Module::ShowAboutDialog()
{
    std::unique_ptr<QDialog> dialog(m_impl->factory->CreateAboutDialog());
    QPointer<QDialog> guard = dialog.get();
    dialog->exec();
    // The parent may have taken the dialog with it during the nested loop.
    if (!guard)
        dialog.release();
}

void Module::ShowUpdatesDialog()
{
    m_impl->CheckForUpdates(false);
}

void Module::HideAllActiveWindows()
{
    // The update check keeps no window of its own here, so there is nothing further to hide.
}

bool Module::ProcessAction(std::string const& id)
{
    const auto found = m_impl->actionExecutorMap.constFind(QString::fromStdString(id));
    if (found == m_impl->actionExecutorMap.constEnd())
        return false;
    found.value()();
    return true;
}

} // namespace Vorlix::TW::Module::Common
