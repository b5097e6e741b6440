#pragma once

#include <timekit/SteadyClock.h>

#include <chrono>

namespace Klipwerk::Test {

// Runs the bus's long waits four times faster than the wall clock while it exists. Faster, a sibling
// program started on a loaded machine could miss its (shortened) start wait.
class FastClock
{
public:
    FastClock()
    {
        const auto origin = std::chrono::steady_clock::now();
        Vorlix::TimeKit::SetSteadyClockForTesting([origin] {
            const auto real = std::chrono::steady_clock::now() - origin;
            return std::chrono::duration_cast<std::chrono::nanoseconds>(origin.time_since_epoch() + real * 4);
        });
    }
    ~FastClock() { Vorlix::TimeKit::SetSteadyClockForTesting({}); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

} // namespace Klipwerk::Test
