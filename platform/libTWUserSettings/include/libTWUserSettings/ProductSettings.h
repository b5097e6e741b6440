#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class IProductSettingsObserver
{
public:
    virtual ~IProductSettingsObserver() = default;
    virtual void AutoUpdateCheckEnabledChanged(bool value) = 0;
    virtual void DownloadUpdatesInBackgroundChanged(bool value) = 0;
    virtual void AllowSendStatisticsChanged(bool value) = 0;
    virtual void AutoStartEnabledChanged(bool value) = 0;
    virtual void CurrentLocaleChanged(const std::string& value) = 0;
    virtual void ExtendedLogsEnabledChanged(bool value) = 0;
};

// Product-wide choices: updates, statistics, launch at login, locale, extended logs. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class ProductSettings : public Core::EventPublisher<IProductSettingsObserver>
{
public:
    explicit ProductSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~ProductSettings() override;

    bool IsAutoUpdateCheckEnabled() const { return m_autoUpdateCheckEnabled.Get(); }
    void SetAutoUpdateCheckEnabled(bool value)
    {
        m_autoUpdateCheckEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::AutoUpdateCheckEnabledChanged);
    }
    bool IsDownloadUpdatesInBackground() const { return m_downloadUpdatesInBackground.Get(); }
    void SetDownloadUpdatesInBackground(bool value)
    {
        m_downloadUpdatesInBackground.Set(
            m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::DownloadUpdatesInBackgroundChanged);
    }
    bool IsAllowSendStatistics() const { return m_allowSendStatistics.Get(); }
    void SetAllowSendStatistics(bool value)
    {
        m_allowSendStatistics.Set(
            m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::AllowSendStatisticsChanged);
    }
    bool IsAutoStartEnabled() const { return m_autoStartEnabled.Get(); }
    void SetAutoStartEnabled(bool value)
    {
        m_autoStartEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::AutoStartEnabledChanged);
    }
    std::string GetCurrentLocale() const { return m_currentLocale.Get(); }
    void SetCurrentLocale(const std::string& value)
    {
        m_currentLocale.Set(m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::CurrentLocaleChanged);
    }
    bool IsExtendedLogsEnabled() const { return m_extendedLogsEnabled.Get(); }
    void SetExtendedLogsEnabled(bool value)
    {
        m_extendedLogsEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &IProductSettingsObserver::ExtendedLogsEnabledChanged);
    }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_autoUpdateCheckEnabled {Keys::Product::AutoUpdateCheck, true};
    Detail::Persisted<bool> m_downloadUpdatesInBackground {Keys::Product::DownloadUpdatesInBackground, false};
    Detail::Persisted<bool> m_allowSendStatistics {Keys::Product::AllowSendStatistics, false};
    Detail::Persisted<bool> m_autoStartEnabled {Keys::Product::AutoStart, false};
    Detail::Persisted<std::string> m_currentLocale {Keys::Product::CurrentLocale, std::string()};
    Detail::Persisted<bool> m_extendedLogsEnabled {Keys::Product::ExtendedLogs, false};
};

} // namespace Vorlix::Tarnwell
