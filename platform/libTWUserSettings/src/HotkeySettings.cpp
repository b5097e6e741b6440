#include "libTWUserSettings/HotkeySettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

HotkeySettings::HotkeySettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_globalHotkeyStartStopCapture, m_globalHotkeyPauseResumeCapture,
        m_globalHotkeyTakeScreenshot, m_globalHotkeyShowHideOvelays);
}

HotkeySettings::~HotkeySettings() = default;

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
