#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <timekit/Clock.h>

namespace Vorlix::Tarnwell {

// A pause of a recording: begin and end, microsecond stamps; an end of 0 means still open.
using PauseInterval = std::pair<std::chrono::microseconds, std::chrono::microseconds>;
using PauseIntervals = std::vector<PauseInterval>;

// The time base of one recording: the stamps sources give their media, the start and the pauses.
class ICaptureClock : public virtual Time::IChronometer
{
public:
    virtual time_point GetStartTime() const = 0;
    // Recorded microseconds, pauses left out; never below 0.
    virtual long long GetDuration() const = 0;
    virtual PauseIntervals GetAllPauses() const = 0;
    // The pauses that touch [from, to), whole; an open one ends at `to`.
    virtual PauseIntervals GetIntersectionPauses(
        std::chrono::microseconds from, std::chrono::microseconds to) const = 0;
};

// Everything stamped before Start counts as paused: Start opens the list with the pause from 0 to
// the start stamp. Before the first Start and after Stop the clock is not running and every range
// intersects one pause from 0.
class CaptureClock : public ICaptureClock
{
public:
    CaptureClock();
    // Tests give a chronometer of their own.
    explicit CaptureClock(std::shared_ptr<Time::IChronometer> chronometer);

    time_point Now() const override;
    std::int64_t GetCurrentTimeStamp() const override;
    time_point GetStartTime() const override;
    long long GetDuration() const override;
    PauseIntervals GetAllPauses() const override;
    PauseIntervals GetIntersectionPauses(std::chrono::microseconds from, std::chrono::microseconds to) const override;

    void Start();
    void Pause();
    // Closes the last pause.
    void Resume();
    // Forgets the pauses; the start time stays.
    void Stop();

private:
    std::shared_ptr<Time::IChronometer> m_chronometer;
    std::atomic<time_point::rep> m_startUs {0};
    mutable std::mutex m_mutex;
    PauseIntervals m_pauses;
};

} // namespace Vorlix::Tarnwell
