#pragma once

// The pages of the settings dialog. They only keep what the dialog hands them for now; their controls come later.

#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <QWidget>

#include <memory>

namespace Vorlix::App {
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
class ISettingsWatcher;
class IUiSettings;
class PathsSettings;
class ProductSettings;
class SchedulerSettings;
class SocialSettings;
} // namespace Vorlix::Tarnwell

namespace Vorlix::Tarnwell::UI {

// What every page shares: the settings watcher and the two tab operations.
class SettingsTabBase : public QWidget, public ISettingsTab
{
public:
    explicit SettingsTabBase(QWidget* parent = nullptr);
    ~SettingsTabBase() override;

    // Null throws std::logic_error.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);
    std::shared_ptr<ISettingsWatcher> GetSettingsWatcher() const { return m_watcher; }

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override { }

private:
    std::shared_ptr<ISettingsWatcher> m_watcher;
};

// Every setter below throws std::logic_error for a null pointer.

class VideoTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetVideoSettings(std::shared_ptr<CaptureVideoSettings> const& settings);
    void SetLinksGenerator(std::shared_ptr<App::ILinksGenerator> const& generator);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager);
    void SetAudioSettings(std::shared_ptr<CaptureAudioSettings> const& settings);

private:
    std::shared_ptr<CaptureVideoSettings> m_video;
    std::shared_ptr<App::ILinksGenerator> m_links;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<App::ISettingsManager> m_settingsManager;
    std::shared_ptr<CaptureAudioSettings> m_audio;
};

class WebCameraTabWidget : public SettingsTabBase
{
public:
    explicit WebCameraTabWidget(
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent = nullptr);
    void SetCameraSettings(std::shared_ptr<CaptureWebCameraSettings> const& settings);
    void SetDeviceMonitor(std::shared_ptr<DeviceMonitor> const& monitor);

private:
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<CaptureWebCameraSettings> m_camera;
    std::shared_ptr<DeviceMonitor> m_devices;
};

} // namespace Vorlix::Tarnwell::UI
