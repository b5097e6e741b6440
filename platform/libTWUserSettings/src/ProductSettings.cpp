#include "libTWUserSettings/ProductSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

ProductSettings::ProductSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_autoUpdateCheckEnabled, m_downloadUpdatesInBackground, m_allowSendStatistics,
        m_autoStartEnabled, m_currentLocale, m_extendedLogsEnabled);
}

ProductSettings::~ProductSettings() = default;

} // namespace Vorlix::Tarnwell
