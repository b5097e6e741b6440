#include "Module/Common/UI/Settings/SettingsTabs.h"

#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell::UI {

namespace {
template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}
} // namespace

SettingsTabBase::SettingsTabBase(QWidget* parent)
    : QWidget(parent)
{ }

SettingsTabBase::~SettingsTabBase() = default;

void SettingsTabBase::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = checked(watcher);
}

void GeneralTabWidget::SetProductSettings(std::shared_ptr<ProductSettings> const& settings)
{
    m_product = checked(settings);
}
void GeneralTabWidget::SetLookAndFeelManager(std::shared_ptr<App::ILookAndFeelManager> const& manager)
{
    m_lookAndFeel = checked(manager);
}
void GeneralTabWidget::SetUISettings(std::shared_ptr<IUiSettings> const& settings)
{
    m_ui = checked(settings);
}
void GeneralTabWidget::SetCaptureGeneralSettings(std::shared_ptr<CaptureGeneralSettings> const& settings)
{
    m_general = checked(settings);
}

void FilesTabWidget::SetPathSettings(std::shared_ptr<PathsSettings> const& settings)
{
    m_paths = checked(settings);
}
void FilesTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}
void FilesTabWidget::SetUiSettings(std::shared_ptr<IUiSettings> const& settings)
{
    m_ui = checked(settings);
}
void FilesTabWidget::SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager)
{
    m_settingsManager = checked(manager);
}

void ShortcutsTabWidget::SetHotkeyManager(std::shared_ptr<GlobalHotkeyManager> const& manager)
{
    m_hotkeyManager = checked(manager);
}
void ShortcutsTabWidget::SetHokeySettings(std::shared_ptr<HotkeySettings> const& settings)
{
    m_hotkeys = checked(settings);
}

void EffectsTabWidget::SetCursorSettings(std::shared_ptr<CaptureCursorSettings> const& settings)
{
    m_cursor = checked(settings);
}
void EffectsTabWidget::SetKeyboardSettings(std::shared_ptr<CaptureKeyboardSettings> const& settings)
{
    m_keyboard = checked(settings);
}

void TimerOptionsTabWidget::SetSchedulerSettings(std::shared_ptr<SchedulerSettings> const& settings)
{
    m_scheduler = checked(settings);
}
void TimerOptionsTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}
void TimerOptionsTabWidget::SetPathSettings(std::shared_ptr<PathsSettings> const& settings)
{
    m_paths = checked(settings);
}

} // namespace Vorlix::Tarnwell::UI
