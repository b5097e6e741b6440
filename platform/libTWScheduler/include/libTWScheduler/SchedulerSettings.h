#pragma once

#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <QDateTime>

#include <chrono>
#include <memory>
#include <vector>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

// One scheduled recording: when it starts, how long it lasts and on which weekdays it repeats
// (bit 0 Monday .. bit 6 Sunday; 0 once).
struct RecordTime
{
    QDateTime start;
    std::chrono::microseconds duration {0};
    int repeatDays = 0;

    bool operator==(const RecordTime& other) const
    {
        return start == other.start && duration == other.duration && repeatDays == other.repeatDays;
    }
    bool operator!=(const RecordTime& other) const { return !(*this == other); }
};

class ICaptureSchedulerSettingsObserver
{
public:
    virtual ~ICaptureSchedulerSettingsObserver() = default;
    virtual void OnSchedulerEnabledChanged(bool value) = 0;
    virtual void OnScheduleTimeChanged(const std::vector<RecordTime>& value) = 0;
};

class ICaptureDurationLimitSettingsObserver
{
public:
    virtual ~ICaptureDurationLimitSettingsObserver() = default;
    virtual void OnDurationLimitEnabledChanged(bool value) = 0;
    virtual void OnDurationLimitChanged(std::chrono::microseconds value) = 0;
};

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
class SchedulerSettings
    : public Core::EventPublisher<ICaptureSchedulerSettingsObserver>
    , public Core::EventPublisher<ICaptureDurationLimitSettingsObserver>
{
public:
    using Core::EventPublisher<ICaptureSchedulerSettingsObserver>::RegisterEventHandler;
    using Core::EventPublisher<ICaptureSchedulerSettingsObserver>::UnregisterEventHandler;
    using Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::RegisterEventHandler;
    using Core::EventPublisher<ICaptureDurationLimitSettingsObserver>::UnregisterEventHandler;

    explicit SchedulerSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~SchedulerSettings() override;

    bool IsSchedulerEnabled() const { return m_schedulerEnabled.Get(); }
    void SetSchedulerEnabled(bool value);
    std::vector<RecordTime> GetSchedule() const { return m_schedule.Get(); }
    void SetSchedule(const std::vector<RecordTime>& value);
    bool IsDurationLimitEnabled() const { return m_durationLimitEnabled.Get(); }
    void SetDurationLimitEnabled(bool value);
    std::chrono::microseconds GetDurationLimit() const { return m_durationLimit.Get(); }
    void SetDurationLimit(std::chrono::microseconds value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_schedulerEnabled {Keys::Scheduler::Enabled, false};
    Detail::Persisted<std::vector<RecordTime>> m_schedule {Keys::Scheduler::Schedule, {}};
    Detail::Persisted<bool> m_durationLimitEnabled {Keys::Scheduler::DurationLimitEnabled, false};
    Detail::Persisted<std::chrono::microseconds> m_durationLimit {Keys::Scheduler::DurationLimit, std::chrono::minutes(10)};
};

} // namespace Vorlix::Tarnwell
