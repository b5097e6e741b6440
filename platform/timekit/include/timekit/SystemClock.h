#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

namespace Vorlix::Time {

// Wall-clock time in microseconds since 1970-01-01 00:00 UTC. Planned recordings are stored in it.
class SystemClock
{
public:
    using rep = std::int64_t;
    using period = std::micro;
    using duration = std::chrono::duration<rep, period>;
    using time_point = std::chrono::time_point<std::chrono::system_clock, duration>;
    static constexpr bool is_steady = false;

    static time_point Now();
    // Whole seconds since the epoch, rounded down (also before 1970).
    static std::time_t ToTimeT(time_point t);
    // The same for a stored count of microseconds since the epoch.
    static std::time_t ToTimeT(std::int64_t microsecondsSinceEpoch)
    {
        return ToTimeT(time_point(duration(microsecondsSinceEpoch)));
    }
    static time_point FromTimeT(std::time_t t);
};

// The system clock as a service, so that what waits for a wall-clock moment can be tested without waiting.
class ISystemClock
{
public:
    using duration = SystemClock::duration;
    using time_point = SystemClock::time_point;

    virtual ~ISystemClock() = default;
    virtual time_point Now() const = 0;

    std::time_t ToTimeT(time_point t) const { return SystemClock::ToTimeT(t); }
    std::time_t ToTimeT(std::int64_t microsecondsSinceEpoch) const
    {
        return SystemClock::ToTimeT(microsecondsSinceEpoch);
    }
    time_point FromTimeT(std::time_t t) const { return SystemClock::FromTimeT(t); }
};

// The real wall clock.
std::shared_ptr<ISystemClock> CreateSystemClock();

// A wall clock that moves only when told.
class ManualSystemClock : public ISystemClock
{
public:
    explicit ManualSystemClock(std::int64_t nowUs = 0);

    time_point Now() const override;

    void Set(std::int64_t microsecondsSinceEpoch);
    void Advance(std::int64_t microseconds);

private:
    std::atomic<std::int64_t> m_nowUs;
};

} // namespace Vorlix::Time
