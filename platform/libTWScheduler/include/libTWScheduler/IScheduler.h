#pragma once

#include <libTWScheduler/RecordTime.h>

#include <corebase/EventHandlerList.h>

#include <vector>

namespace Vorlix::Tarnwell {

class ISchedulerObserver
{
public:
    virtual ~ISchedulerObserver() = default;
    // A planned recording is due to begin.
    virtual void OnCaptureStartByScheduler() = 0;
    // The recording begun by the schedule has lasted its planned length.
    virtual void OnCaptureStopByScheduler() = 0;
};

// Follows the planned recordings while it is on.
class IScheduler : public Core::EventPublisher<ISchedulerObserver>
{
public:
    virtual bool IsSchedulerEnabled() const = 0;
    virtual void SetSchedulerEnabled(bool value) = 0;
    // The recordings still ahead (or under way), earliest first.
    virtual std::vector<RecordTime> GetScheduleTime() const = 0;
    virtual void SetScheduleTime(const std::vector<RecordTime>& value) = 0;
};

} // namespace Vorlix::Tarnwell
