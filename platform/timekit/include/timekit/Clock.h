#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace Vorlix::Time {

using Microseconds = std::chrono::duration<std::int64_t, std::micro>;

// A clock whose time points count microseconds from the clock's own origin.
class IClock
{
public:
    using duration = Microseconds;
    using time_point = std::chrono::time_point<std::chrono::steady_clock, Microseconds>;

    virtual ~IClock() = default;
    virtual time_point Now() const = 0;
};

// A clock that also gives the time base in which recordings stamp their frames and samples.
class IChronometer : public virtual IClock
{
public:
    // Microseconds since the chronometer was made.
    virtual std::int64_t GetCurrentTimeStamp() const = 0;
};

class ClockFactory
{
public:
    // A steady chronometer starting at 0 now.
    static std::shared_ptr<IChronometer> CreateChronometer();
};

// A chronometer that moves only when told; tests use it instead of sleeping.
class ManualChronometer : public IChronometer
{
public:
    explicit ManualChronometer(std::int64_t startUs = 0);

    time_point Now() const override;
    std::int64_t GetCurrentTimeStamp() const override;

    void Set(std::int64_t microseconds);
    void Advance(std::int64_t microseconds);

private:
    std::atomic<std::int64_t> m_nowUs;
};

} // namespace Vorlix::Time
