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

class GeneralTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetProductSettings(std::shared_ptr<ProductSettings> const& settings);
    void SetLookAndFeelManager(std::shared_ptr<App::ILookAndFeelManager> const& manager);
    void SetUISettings(std::shared_ptr<IUiSettings> const& settings);
    void SetCaptureGeneralSettings(std::shared_ptr<CaptureGeneralSettings> const& settings);

private:
    std::shared_ptr<ProductSettings> m_product;
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<IUiSettings> m_ui;
    std::shared_ptr<CaptureGeneralSettings> m_general;
};

class FilesTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetPathSettings(std::shared_ptr<PathsSettings> const& settings);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetUiSettings(std::shared_ptr<IUiSettings> const& settings);
    void SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager);

private:
    std::shared_ptr<PathsSettings> m_paths;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<IUiSettings> m_ui;
    std::shared_ptr<App::ISettingsManager> m_settingsManager;
};

class ShortcutsTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetHotkeyManager(std::shared_ptr<GlobalHotkeyManager> const& manager);
    void SetHokeySettings(std::shared_ptr<HotkeySettings> const& settings);

private:
    std::shared_ptr<GlobalHotkeyManager> m_hotkeyManager;
    std::shared_ptr<HotkeySettings> m_hotkeys;
};

class EffectsTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetCursorSettings(std::shared_ptr<CaptureCursorSettings> const& settings);
    void SetKeyboardSettings(std::shared_ptr<CaptureKeyboardSettings> const& settings);

private:
    std::shared_ptr<CaptureCursorSettings> m_cursor;
    std::shared_ptr<CaptureKeyboardSettings> m_keyboard;
};

class TimerOptionsTabWidget : public SettingsTabBase
{
public:
    using SettingsTabBase::SettingsTabBase;
    void SetSchedulerSettings(std::shared_ptr<SchedulerSettings> const& settings);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetPathSettings(std::shared_ptr<PathsSettings> const& settings);

private:
    std::shared_ptr<SchedulerSettings> m_scheduler;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<PathsSettings> m_paths;
};

// The Sharing page takes no settings watcher.
class SocialTabWidget : public QWidget, public ISettingsTab
{
public:
    using QWidget::QWidget;
    void SetSocialSettings(std::shared_ptr<SocialSettings> const& settings) { m_social = settings; }
    bool ValidateSettings() override { return true; }
    void RestoreSettings() override { }

private:
    std::shared_ptr<SocialSettings> m_social;
};

} // namespace Vorlix::Tarnwell::UI
