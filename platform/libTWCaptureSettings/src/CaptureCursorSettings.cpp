#include "libTWCaptureSettings/CaptureCursorSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureCursorSettings::CaptureCursorSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_cursorEnabled.Load(m_manager.get());
    m_cursorHighlightEnabled.Load(m_manager.get());
    m_cursorHighlightColor.Load(m_manager.get());
    m_cursorHighlightSize.Load(m_manager.get());
    m_clicksHighlightEnabled.Load(m_manager.get());
    m_leftClicksHighlightColor.Load(m_manager.get());
    m_rightClicksHighlightColor.Load(m_manager.get());
    m_useClickSoundsEnabled.Load(m_manager.get());
    m_customClickDownSound.Load(m_manager.get());
    m_customClickDownSoundList.Load(m_manager.get());
    m_volumeClick.Load(m_manager.get());
}

CaptureCursorSettings::~CaptureCursorSettings() = default;

bool CaptureCursorSettings::IsCursorEnabled() const
{
    return m_cursorEnabled.Get();
}

void CaptureCursorSettings::SetCursorEnabled(bool value)
{
    if (m_cursorEnabled.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCursorEnabledChanged, value);
        emit CursorEnabledChanged(value);
    }
}

bool CaptureCursorSettings::IsCursorHighlightEnabled() const
{
    return m_cursorHighlightEnabled.Get();
}

void CaptureCursorSettings::SetCursorHighlightEnabled(bool value)
{
    if (m_cursorHighlightEnabled.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCursorHighlightEnabledChanged, value);
        emit CursorHighlightEnabledChanged(value);
    }
}

QColor CaptureCursorSettings::GetCursorHighlightColor() const
{
    return m_cursorHighlightColor.Get();
}

void CaptureCursorSettings::SetCursorHighlightColor(const QColor& value)
{
    if (m_cursorHighlightColor.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCursorHighlightColorChanged, value);
}

int CaptureCursorSettings::GetCursorHighlightSize() const
{
    return m_cursorHighlightSize.Get();
}

void CaptureCursorSettings::SetCursorHighlightSize(int value)
{
    if (m_cursorHighlightSize.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCursorHighlightSizeChanged, value);
}

bool CaptureCursorSettings::IsClicksHighlightEnabled() const
{
    return m_clicksHighlightEnabled.Get();
}

void CaptureCursorSettings::SetClicksHighlightEnabled(bool value)
{
    if (m_clicksHighlightEnabled.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnClicksHighlightEnabledChanged, value);
        emit ClicksHighlightEnabledChanged(value);
    }
}

QColor CaptureCursorSettings::GetLeftClicksHighlightColor() const
{
    return m_leftClicksHighlightColor.Get();
}

void CaptureCursorSettings::SetLeftClicksHighlightColor(const QColor& value)
{
    if (m_leftClicksHighlightColor.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnLeftClicksHighlightColorChanged, value);
}

QColor CaptureCursorSettings::GetRightClicksHighlightColor() const
{
    return m_rightClicksHighlightColor.Get();
}

void CaptureCursorSettings::SetRightClicksHighlightColor(const QColor& value)
{
    if (m_rightClicksHighlightColor.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnRightClicksHighlightColorChanged, value);
}

bool CaptureCursorSettings::IsUseClickSoundsEnabled() const
{
    return m_useClickSoundsEnabled.Get();
}

void CaptureCursorSettings::SetUseClickSounds(bool value)
{
    if (m_useClickSoundsEnabled.Set(m_manager.get(), value)) {
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnUseClickSoundsChanged, value);
        emit UseClickSoundsChanged(value);
    }
}

QString CaptureCursorSettings::GetCustomClickDownSound() const
{
    return m_customClickDownSound.Get();
}

void CaptureCursorSettings::SetCustomClickDownSound(const QString& value)
{
    if (m_customClickDownSound.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCustomClickDownSoundChanged, value);
}

QStringList CaptureCursorSettings::GetCustomClickDownSoundList() const
{
    return m_customClickDownSoundList.Get();
}

void CaptureCursorSettings::SetCustomClickDownSoundList(const QStringList& value)
{
    if (m_customClickDownSoundList.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnCustomClickDownSoundListChanged, value);
}

double CaptureCursorSettings::GetVolumeClick() const
{
    return m_volumeClick.Get();
}

void CaptureCursorSettings::SetVolumeClick(double value)
{
    if (m_volumeClick.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureCursorSettingsObserver::OnVolumeClickChanged, value);
}

void CaptureCursorSettings::ResetCursorEffectsSettingsToDefaults()
{
    // An unstored object holds the defaults, so they are written down once, at the members.
    const CaptureCursorSettings defaults;
    SetCursorEnabled(defaults.IsCursorEnabled());
    SetCursorHighlightEnabled(defaults.IsCursorHighlightEnabled());
    SetCursorHighlightColor(defaults.GetCursorHighlightColor());
    SetCursorHighlightSize(defaults.GetCursorHighlightSize());
    SetClicksHighlightEnabled(defaults.IsClicksHighlightEnabled());
    SetLeftClicksHighlightColor(defaults.GetLeftClicksHighlightColor());
    SetRightClicksHighlightColor(defaults.GetRightClicksHighlightColor());
    SetUseClickSounds(defaults.IsUseClickSoundsEnabled());
    SetCustomClickDownSound(defaults.GetCustomClickDownSound());
}

} // namespace Vorlix::Tarnwell
