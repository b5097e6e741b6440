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

} // namespace Vorlix::Tarnwell::UI
