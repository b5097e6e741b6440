#include "libTWUserSettings/IUiSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

UiSettings::UiSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_showCountdown, m_showPanel, m_soundNotification, m_openVideo, m_openPhoto,
        m_countdownDuration, m_panelGeometry, m_panelState);
}

UiSettings::~UiSettings() = default;

} // namespace Vorlix::Tarnwell
