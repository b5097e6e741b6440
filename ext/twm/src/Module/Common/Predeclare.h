#pragma once

// The settings classes the common module's dialog and pages are made of, for the headers that only
// pass them around.

namespace Vorlix::App {
class ICustomizationManager;
class ILinksGenerator;
class ILookAndFeelManager;
class ISettingsManager;
} // namespace Vorlix::App
namespace Vorlix::Tarnwell {
class CaptureAudioSettings;
class CaptureCursorSettings;
class CaptureGeneralSettings;
class CaptureKeyboardSettings;
class CaptureVideoSettings;
class CaptureWebCameraSettings;
class ConvertationSettings;
class DeviceMonitor;
class GlobalHotkeyManager;
class HotkeySettings;
class ICaptureSettingsController;
class ISettingsWatcher;
class IUiSettings;
class IUserSettingsController;
class PathsSettings;
class ProductSettings;
class SchedulerSettings;
class SocialSettings;
} // namespace Vorlix::Tarnwell
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
class SettingsDialog;
} // namespace Vorlix::Tarnwell::UI
