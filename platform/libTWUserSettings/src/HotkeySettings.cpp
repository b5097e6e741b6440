#include "libTWUserSettings/HotkeySettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

HotkeySettings::HotkeySettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_globalHotkeyStartStopCapture.Load(m_manager.get());
    m_globalHotkeyPauseResumeCapture.Load(m_manager.get());
    m_globalHotkeyTakeScreenshot.Load(m_manager.get());
    m_globalHotkeyShowHideOvelays.Load(m_manager.get());
}

HotkeySettings::~HotkeySettings() = default;

std::string HotkeySettings::GetGlobalHotkeyStartStopCapture() const
{
    return m_globalHotkeyStartStopCapture.Get();
}

void HotkeySettings::SetGlobalHotkeyStartStopCapture(const std::string& value)
{
    if (m_globalHotkeyStartStopCapture.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IHotkeySettingsObserver::OnGlobalHotkeyStartStopCaptureChanged, value);
}

std::string HotkeySettings::GetGlobalHotkeyPauseResumeCapture() const
{
    return m_globalHotkeyPauseResumeCapture.Get();
}

void HotkeySettings::SetGlobalHotkeyPauseResumeCapture(const std::string& value)
{
    if (m_globalHotkeyPauseResumeCapture.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IHotkeySettingsObserver::OnGlobalHotkeyPauseResumeCaptureChanged, value);
}

std::string HotkeySettings::GetGlobalHotkeyTakeScreenshot() const
{
    return m_globalHotkeyTakeScreenshot.Get();
}

void HotkeySettings::SetGlobalHotkeyTakeScreenshot(const std::string& value)
{
    if (m_globalHotkeyTakeScreenshot.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IHotkeySettingsObserver::OnGlobalHotkeyTakeScreenshotChanged, value);
}

std::string HotkeySettings::GetGlobalHotkeyShowHideOvelays() const
{
    return m_globalHotkeyShowHideOvelays.Get();
}

void HotkeySettings::SetGlobalHotkeyShowHideOvelays(const std::string& value)
{
    if (m_globalHotkeyShowHideOvelays.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IHotkeySettingsObserver::OnGlobalHotkeyShowHideOverlaysChanged, value);
}

std::string HotkeySettings::GetHotkeyForFastPreset(const std::string& presetId) const
{
    return Detail::Codec<std::string>::Read(m_manager.get(), std::string(Keys::Hotkeys::FastPresetPrefix) + presetId, std::string());
}

void HotkeySettings::SetHotkeyForFastPreset(const std::string& presetId, const std::string& keySequence)
{
    if (GetHotkeyForFastPreset(presetId) == keySequence)
        return;
    Detail::Codec<std::string>::Write(m_manager.get(), std::string(Keys::Hotkeys::FastPresetPrefix) + presetId, keySequence);
    m_eventHandlers.PerformForEachEventHandler(&IHotkeySettingsObserver::OnHotkeyForFastPresetChanged, presetId, keySequence);
}

// Not Ctrl+Alt with a function key: the X server takes those to switch to a text console, and the
// program would never see them.
std::string HotkeySettings::GetDefaulGlobalStartStopHotkey()
{
    return "Ctrl+Shift+F9";
}

std::string HotkeySettings::GetDefaulGlobalPauseResumeHotkey()
{
    return "Ctrl+Shift+F10";
}

std::string HotkeySettings::GetDefaulGlobalTakeScreenshotHotkey()
{
    return "Ctrl+Shift+F11";
}

} // namespace Vorlix::Tarnwell
