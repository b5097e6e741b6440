#pragma once

#include <memory>
#include <string>

#include "Module/Capturing/Predeclare.h"

namespace Vorlix::TW::Host {

// The recorder's customization: the editor's edition file, with the recorder's own bus role, single-instance
// lock and settings, so that the two programs pair on the bus but never share a lock or a settings file.
std::shared_ptr<App::ICustomizationManager> MakeRecorderCustomization(
    std::string const& fileName, std::string const& testConfig);

// Every service the recorder's modules, handler and extensions take from the container, built over the
// system: the screen, the sound server, the cameras, the login manager, the bus. Needs the application
// object and a display.
struct HostServices
{
    explicit HostServices(std::shared_ptr<App::ICustomizationManager> customization);
    ~HostServices();
    HostServices(HostServices const&) = delete;
    HostServices& operator=(HostServices const&) = delete;

    void Register(Hypodermic::ContainerBuilder& builder) const;

    std::shared_ptr<App::ICustomizationManager> customization;
    std::shared_ptr<App::SettingsManager> settings;
    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;
    std::shared_ptr<App::LinksManager> links;
    std::shared_ptr<App::IPowerManager> power;
    std::shared_ptr<Time::ISystemClock> clock;
    std::shared_ptr<TW::Service::DesktopCanvas::Canvas> canvas;
    std::shared_ptr<TW::Service::AreaSelector::Selector> selector;
    std::shared_ptr<TW::Service::ScreenPrompt::ScreenPromptManager> prompts;
    std::shared_ptr<Tarnwell::CaptureSettingsController> captureSettings;
    std::shared_ptr<Tarnwell::PathsSettings> paths;
    std::shared_ptr<Tarnwell::SchedulerSettings> schedulerSettings;
    std::shared_ptr<Tarnwell::UiSettings> uiSettings;
    std::shared_ptr<Tarnwell::HotkeySettings> hotkeySettings;
    std::shared_ptr<Tarnwell::ProductSettings> productSettings;
    std::shared_ptr<Tarnwell::ConvertationSettings> convertationSettings;
    std::shared_ptr<Tarnwell::GlobalHotkeyManager> hotkeys;
    std::shared_ptr<Tarnwell::AudioController> audio;
    std::shared_ptr<TW::Module::Capturing::SoundErrorHandler> soundErrors;
    std::shared_ptr<TW::Module::Capturing::AudioDeviceObserver> audioObserver;
    std::shared_ptr<Tarnwell::DeviceMonitor> devices;
    std::shared_ptr<TW::Module::Capturing::CameraObserver> cameraObserver;
    std::shared_ptr<Tarnwell::ProjectManager> projects;
    std::shared_ptr<Tarnwell::ICaptureControllerEx> engine;
    std::shared_ptr<Tarnwell::UI::ParentProvider> parents;
    std::shared_ptr<TW::UI::WindowPositionHelper> positions;
    std::shared_ptr<Tarnwell::Scheduler> scheduler;
    std::shared_ptr<Tarnwell::DurationLimiter> durationLimiter;
    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> tray;
    std::shared_ptr<Tarnwell::UI::MainMenuBar> mainMenuBar;
    std::shared_ptr<Tarnwell::UI::CaptureDockMenu> dock;
    std::shared_ptr<Tarnwell::ExternalStimulusHandler> stimuli;
    std::shared_ptr<Tarnwell::Tracking::StatisticsManager> statistics;
    std::shared_ptr<Tarnwell::UI::IProjectSelector> projectSelector;
    std::shared_ptr<Tarnwell::UserSettingsController> userSettings;
    std::shared_ptr<Tarnwell::SocialSettings> social;
    std::shared_ptr<Tarnwell::SettingsController> settingsController;
    std::shared_ptr<Tarnwell::IPCController> editorLink;
};

} // namespace Vorlix::TW::Host
