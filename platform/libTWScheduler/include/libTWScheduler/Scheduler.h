#pragma once

#include <libTWScheduler/IScheduler.h>

#include <chrono>
#include <memory>

namespace Vorlix::Time {
class ISystemClock;
}

namespace Vorlix::Tarnwell {

// Follows the planned recordings on a wall clock: notifies the start when a recording's start has come and
// the stop once its length has passed, then drops it. Recordings that ended before they could begin, and
// recordings without a length, are dropped unannounced. Made and used on one thread with an event loop
// (the GUI thread); notifications arrive there, from its event loop, never from inside a call.
class Scheduler : public IScheduler
{
public:
    // `longestWait` bounds the sleep between two looks at the clock, so that a clock set forward or back
    // (or a machine woken from sleep) is noticed that soon.
    explicit Scheduler(
        std::shared_ptr<Time::ISystemClock> clock, std::chrono::milliseconds longestWait = std::chrono::seconds(1));
    ~Scheduler() override;

    bool IsSchedulerEnabled() const override;
    void SetSchedulerEnabled(bool value) override;
    std::vector<RecordTime> GetScheduleTime() const override;
    void SetScheduleTime(const std::vector<RecordTime>& value) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell
