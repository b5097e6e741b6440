#pragma once

// The classes the capturing module's services are made of, for the headers that only pass them around.

namespace Hypodermic {
class ContainerBuilder;
}
namespace Vorlix::App {
class CustomizationManager;
class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;
class IPowerManager;
class ISettingsManager;
class LinksManager;
class SettingsManager;
} // namespace Vorlix::App
namespace Vorlix::Time {
class ISystemClock;
class ManualSystemClock;
} // namespace Vorlix::Time
namespace Vorlix::Tarnwell {
class AudioController;
class CaptureSettingsController;
class ConvertationSettings;
class DeviceMonitor;
class DurationLimiter;
class ExternalStimulusHandler;
class GlobalHotkeyManager;
class HotkeySettings;
class ICaptureControllerEx;
class ICaptureDurationLimitSettings;
class ICaptureSchedulerSettings;
class ICaptureSettingsController;
class IExternalStimulusHandler;
class IPCController;
class IProjectManager;
class IScheduler;
class IUiSettings;
class PathsSettings;
class ProductSettings;
class ProjectManager;
class Scheduler;
class SchedulerSettings;
class SettingsController;
class SocialSettings;
class UiSettings;
class UserSettingsController;
} // namespace Vorlix::Tarnwell
namespace Vorlix::Tarnwell::Tracking {
class StatisticsManager;
}
namespace Vorlix::Tarnwell::UI {
class CaptureDockMenu;
class CaptureTrayIcon;
class IProjectSelector;
class MainMenuBar;
class ParentProvider;
} // namespace Vorlix::Tarnwell::UI
namespace Vorlix::TW::Service::AreaSelector {
class ISelector;
class Selector;
} // namespace Vorlix::TW::Service::AreaSelector
namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}
namespace Vorlix::TW::Service::ScreenPrompt {
class ScreenPromptManager;
}
namespace Vorlix::TW::UI {
class WindowPositionHelper;
}
namespace Vorlix::TW::Module::Capturing {
class AudioDeviceObserver;
class CameraObserver;
class Capturing;
class Configuring;
class Factory;
class IChecker;
class IPreparer;
class IPresetHandler;
class PresetFactory;
class SoundErrorHandler;
} // namespace Vorlix::TW::Module::Capturing
