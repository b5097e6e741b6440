#pragma once

#include <chrono>
#include <functional>

namespace Vorlix::TimeKit {

// Monotonic time since an arbitrary origin, in nanoseconds.
std::chrono::nanoseconds SteadyNow();

// Whole milliseconds elapsed since `start` (a value of SteadyNow()).
long long ElapsedMs(std::chrono::nanoseconds start);

// Lets tests drive long waits without sleeping; an empty function restores the real clock.
void SetSteadyClockForTesting(std::function<std::chrono::nanoseconds()> source);

} // namespace Vorlix::TimeKit
