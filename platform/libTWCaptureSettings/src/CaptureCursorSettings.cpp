#include "libTWCaptureSettings/CaptureCursorSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureCursorSettings::CaptureCursorSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_cursorEnabled, m_cursorHighlightEnabled, m_cursorHighlightColor,
        m_cursorHighlightSize, m_clicksHighlightEnabled, m_leftClicksHighlightColor, m_rightClicksHighlightColor,
        m_useClickSoundsEnabled, m_customClickDownSound, m_customClickDownSoundList, m_volumeClick);
}

CaptureCursorSettings::~CaptureCursorSettings() = default;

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
