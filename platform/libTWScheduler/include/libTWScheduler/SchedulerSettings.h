#pragma once

#include <libTWCaptureSettings/SettingsValue.h>

#include <libTWScheduler/ICaptureSchedulerSettings.h>

#include <chrono>
#include <memory>
#include <vector>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

namespace Detail {
template <> struct Codec<std::vector<RecordTime>>
{
    static std::vector<RecordTime> Read(
        const App::ISettingsManager* manager, const std::string& key, const std::vector<RecordTime>& fallback);
    static void Write(App::ISettingsManager* manager, const std::string& key, const std::vector<RecordTime>& value);
};
} // namespace Detail

// Scheduled recordings and the duration limit, kept in the settings manager when one is given (in
// memory only otherwise); observers hear of real changes only, on the thread that made them.
class SchedulerSettings : public ICaptureSchedulerSettings, public ICaptureDurationLimitSettings
{
public:
    using Core::EventPublisher<ICaptureSchedulerSettingsObserver>::RegisterEventHandler;
    using Core::EventPublisher<ICaptureSchedulerSettingsObserver>::UnregisterEventHandler;
    using Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::RegisterEventHandler;
    using Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::UnregisterEventHandler;

    explicit SchedulerSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~SchedulerSettings() override;

    bool IsSchedulerEnabled() const override { return m_schedulerEnabled.Get(); }
    void SetSchedulerEnabled(bool value);
    std::vector<RecordTime> GetSchedule() const override { return m_schedule.Get(); }
    void SetSchedule(const std::vector<RecordTime>& value);
    bool IsDurationLimitEnabled() const override { return m_durationLimitEnabled.Get(); }
    void SetDurationLimitEnabled(bool value);
    std::chrono::microseconds GetDurationLimit() const override { return m_durationLimit.Get(); }
    void SetDurationLimit(std::chrono::microseconds value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_schedulerEnabled {Keys::Scheduler::Enabled, false};
    Detail::Persisted<std::vector<RecordTime>> m_schedule {Keys::Scheduler::Schedule, {}};
    Detail::Persisted<bool> m_durationLimitEnabled {Keys::Scheduler::DurationLimitEnabled, false};
    Detail::Persisted<std::chrono::microseconds> m_durationLimit {
        Keys::Scheduler::DurationLimit, std::chrono::minutes(10)};
};

} // namespace Vorlix::Tarnwell
