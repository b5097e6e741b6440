#pragma once

#include "Module/Capturing/Preset/IPresetContext.h"

#include <memory>

#include "Module/Capturing/Predeclare.h"

namespace Vorlix::TW::Module::Capturing {

// The module's shared services, made by the factory and read by the states and the presets. Every pointer is
// set (never null) for the factory's life.
struct Context : IPresetContext
{
    std::shared_ptr<App::IPowerManager> powerManager;
    std::shared_ptr<Tarnwell::GlobalHotkeyManager> globalHotkeyManager;
    std::shared_ptr<App::ILinksManager> linksManager;
    std::shared_ptr<Tarnwell::IExternalStimulusHandler> externalStimulusHandler;
    std::shared_ptr<Service::AreaSelector::ISelector> areaSelector;
    std::shared_ptr<Service::ScreenPrompt::ScreenPromptManager> screenPromptManager;
    std::shared_ptr<Tarnwell::ICaptureSettingsController> captureSettingsController;
    std::shared_ptr<Tarnwell::PathsSettings> pathsSettings;
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> captureSchedulerSettings;
    std::shared_ptr<App::ISettingsManager> settingsManager;
    std::shared_ptr<Tarnwell::IUiSettings> uiSettings;
    std::shared_ptr<Tarnwell::AudioController> audioController;
    std::shared_ptr<AudioDeviceObserver> audioDeviceObserver;
    std::shared_ptr<CameraObserver> cameraObserver;
    std::shared_ptr<Tarnwell::DeviceMonitor> deviceMonitor;
    std::shared_ptr<Tarnwell::IProjectManager> projectManager;
    std::shared_ptr<Tarnwell::ICaptureControllerEx> captureController;
    std::shared_ptr<Tarnwell::UI::ParentProvider> parentProvider;
    std::shared_ptr<TW::UI::WindowPositionHelper> windowPositionHelper;
    // The owning factory, not owned.
    Factory* factory = nullptr;

    std::shared_ptr<App::ISettingsManager> GetSettingsManager() const override;
    std::shared_ptr<Tarnwell::ICaptureSettingsController> GetCaptureSettingsController() const override;
    bool CanGrabSystemAudio() const override;
};

} // namespace Vorlix::TW::Module::Capturing
