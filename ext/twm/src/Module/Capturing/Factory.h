#pragma once

#include "Module/Capturing/UI/Controller/IControllerFactory.h"

#include <corebase/PropagateConstPtr.h>

#include <memory>

#include "Module/Capturing/Predeclare.h"

namespace Vorlix::TW::Module::Capturing {

namespace UI {
class Controller;
class VideoPanelDockMenu;
class VideoPanelMenuBar;
class VideoPanelTrayMenu;
class VideoRecordPanelDockMenu;
class VideoRecordPanelMenuBar;
class VideoRecordPanelTrayMenu;
} // namespace UI

// The wiring point of the capturing module: built once by the container, it hands every object of the module
// its collaborators, shares what lives as long as the module and makes the rest anew on each call.
// GUI thread only.
class Factory : public std::enable_shared_from_this<Factory>, public UI::IControllerFactory
{
public:
    // Any null service throws std::logic_error and nothing is built.
    Factory(std::shared_ptr<App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
        std::shared_ptr<App::IPowerManager> const& powerManager,
        std::shared_ptr<App::ILinksManager> const& linksManager,
        std::shared_ptr<Service::AreaSelector::ISelector> const& areaSelector,
        std::shared_ptr<Tarnwell::IProjectManager> const& projectManager,
        std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettingsController,
        std::shared_ptr<Tarnwell::ICaptureDurationLimitSettings> const& durationLimitSettings,
        std::shared_ptr<Tarnwell::ICaptureControllerEx> const& captureController,
        std::shared_ptr<Tarnwell::AudioController> const& audioController,
        std::shared_ptr<AudioDeviceObserver> const& audioDeviceObserver,
        std::shared_ptr<CameraObserver> const& cameraObserver,
        std::shared_ptr<Tarnwell::DeviceMonitor> const& deviceMonitor,
        std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings,
        std::shared_ptr<Tarnwell::PathsSettings> const& pathsSettings,
        std::shared_ptr<Tarnwell::HotkeySettings> const& hotkeySettings,
        std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& globalHotkeyManager,
        std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
        std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& captureSchedulerSettings,
        std::shared_ptr<Time::ISystemClock> const& systemClock,
        std::shared_ptr<Service::ScreenPrompt::ScreenPromptManager> const& screenPromptManager,
        std::shared_ptr<App::ISettingsManager> const& settingsManager,
        std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
        std::shared_ptr<TW::UI::WindowPositionHelper> const& windowPositionHelper,
        std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon,
        std::shared_ptr<Tarnwell::UI::MainMenuBar> const& mainMenuBar,
        std::shared_ptr<Tarnwell::UI::CaptureDockMenu> const& dockMenu,
        std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
        std::shared_ptr<Tarnwell::ProductSettings> const& productSettings);
    ~Factory() override;

    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // The states, new on every call, with the controller already set.
    std::unique_ptr<Capturing> CreateCapturing(UI::Controller* ui);
    std::unique_ptr<Configuring> CreateConfiguring(UI::Controller* ui);

    // Windows: new and owned by the caller.
    UI::VideoPanel* CreateVideoPanel() override;
    UI::VideoRecordPanel* CreateVideoRecordPanel() override;
    UI::CaptureControlPanel* CreateCaptureControlPanel() override;
    UI::CountdownWindow* CreateCountdownWindow() override;
    Service::AreaSelector::InfoLabel* CreateAreaInfoPanel() override;

    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> GetCaptureTrayIcon() override;
    std::shared_ptr<Tarnwell::UI::MainMenuBar> GetMainMenuBar() override;
    std::shared_ptr<Tarnwell::UI::CaptureDockMenu> GetCaptureDockMenu() override;
    std::shared_ptr<TW::UI::CommonMenuBar> GetVideoPanelMenuBar() override;
    std::shared_ptr<TW::UI::CommonMenuBar> GetVideoRecordPanelMenuBar() override;
    std::shared_ptr<TW::UI::ActionsController::ActionsController> GetActionsController() override;

    std::shared_ptr<TW::UI::AbstractTrayMenu> CreateVideoPanelTrayMenu() override;
    std::shared_ptr<TW::UI::AbstractTrayMenu> CreateVideoRecordPanelTrayMenu() override;
    std::shared_ptr<TW::UI::AbstractDockMenu> CreateVideoPanelDockMenu() override;
    std::shared_ptr<TW::UI::AbstractDockMenu> CreateVideoRecordPanelDockMenu() override;

    std::shared_ptr<Tarnwell::GlobalHotkeyManager> GetGlobalHotkeyManager() const;

    // The pre-capture checks, new chains on every call.
    std::unique_ptr<IChecker> CreatePrepareCaptureChecker();
    std::unique_ptr<IPreparer> CreateCapturePreparer();

    std::unique_ptr<PresetFactory> CreatePresetFactory(std::shared_ptr<IPresetHandler> const& handler);

    std::shared_ptr<Tarnwell::IUiSettings> GetUiSettings() const;
    std::shared_ptr<Tarnwell::HotkeySettings> GetHotkeySettings() const;
    std::shared_ptr<AudioDeviceObserver> GetAudioDeviceObserver() const;
    std::shared_ptr<Service::AreaSelector::ISelector> GetAreaSelector() const;

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
