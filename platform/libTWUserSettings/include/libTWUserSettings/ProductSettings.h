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

    bool IsAutoUpdateCheckEnabled() const;
    void SetAutoUpdateCheckEnabled(bool value);
    bool IsDownloadUpdatesInBackground() const;
    void SetDownloadUpdatesInBackground(bool value);
    bool IsAllowSendStatistics() const;
    void SetAllowSendStatistics(bool value);
    bool IsAutoStartEnabled() const;
    void SetAutoStartEnabled(bool value);
    std::string GetCurrentLocale() const;
    void SetCurrentLocale(const std::string& value);
    bool IsExtendedLogsEnabled() const;
    void SetExtendedLogsEnabled(bool value);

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
