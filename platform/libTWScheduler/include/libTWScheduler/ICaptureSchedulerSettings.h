#pragma once

#include <libTWScheduler/RecordTime.h>

#include <corebase/EventHandlerList.h>

#include <chrono>
#include <vector>

namespace Vorlix::Tarnwell {

class ICaptureSchedulerSettingsObserver
{
public:
    virtual ~ICaptureSchedulerSettingsObserver() = default;
    virtual void OnSchedulerEnabledChanged(bool value) = 0;
    virtual void OnScheduleTimeChanged(const std::vector<RecordTime>& value) = 0;
};

// The user's planned recordings and whether they are followed.
class ICaptureSchedulerSettings : public Core::EventPublisher<ICaptureSchedulerSettingsObserver>
{
public:
    virtual bool IsSchedulerEnabled() const = 0;
    virtual std::vector<RecordTime> GetSchedule() const = 0;
};

class ICaptureDurationLimitSettingsObserver
{
public:
    virtual ~ICaptureDurationLimitSettingsObserver() = default;
    virtual void OnDurationLimitEnabledChanged(bool value) = 0;
    virtual void OnDurationLimitChanged(std::chrono::microseconds value) = 0;
};

// The longest a recording may last, when the user asked for a limit.
class ICaptureDurationLimitSettings : public Core::EventPublisher<ICaptureDurationLimitSettingsObserver>
{
public:
    virtual bool IsDurationLimitEnabled() const = 0;
    virtual std::chrono::microseconds GetDurationLimit() const = 0;
};

} // namespace Vorlix::Tarnwell
