#include "libTWUserSettings/ProductSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

ProductSettings::ProductSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_autoUpdateCheckEnabled.Load(m_manager.get());
    m_downloadUpdatesInBackground.Load(m_manager.get());
    m_allowSendStatistics.Load(m_manager.get());
    m_autoStartEnabled.Load(m_manager.get());
    m_currentLocale.Load(m_manager.get());
    m_extendedLogsEnabled.Load(m_manager.get());
}

ProductSettings::~ProductSettings() = default;

bool ProductSettings::IsAutoUpdateCheckEnabled() const
{
    return m_autoUpdateCheckEnabled.Get();
}

void ProductSettings::SetAutoUpdateCheckEnabled(bool value)
{
    if (m_autoUpdateCheckEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::AutoUpdateCheckEnabledChanged, value);
}

bool ProductSettings::IsDownloadUpdatesInBackground() const
{
    return m_downloadUpdatesInBackground.Get();
}

void ProductSettings::SetDownloadUpdatesInBackground(bool value)
{
    if (m_downloadUpdatesInBackground.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::DownloadUpdatesInBackgroundChanged, value);
}

bool ProductSettings::IsAllowSendStatistics() const
{
    return m_allowSendStatistics.Get();
}

void ProductSettings::SetAllowSendStatistics(bool value)
{
    if (m_allowSendStatistics.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::AllowSendStatisticsChanged, value);
}

bool ProductSettings::IsAutoStartEnabled() const
{
    return m_autoStartEnabled.Get();
}

void ProductSettings::SetAutoStartEnabled(bool value)
{
    if (m_autoStartEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::AutoStartEnabledChanged, value);
}

std::string ProductSettings::GetCurrentLocale() const
{
    return m_currentLocale.Get();
}

void ProductSettings::SetCurrentLocale(const std::string& value)
{
    if (m_currentLocale.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::CurrentLocaleChanged, value);
}

bool ProductSettings::IsExtendedLogsEnabled() const
{
    return m_extendedLogsEnabled.Get();
}

void ProductSettings::SetExtendedLogsEnabled(bool value)
{
    if (m_extendedLogsEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IProductSettingsObserver::ExtendedLogsEnabledChanged, value);
}

} // namespace Vorlix::Tarnwell
