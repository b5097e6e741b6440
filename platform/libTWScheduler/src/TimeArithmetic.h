#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace Vorlix::Tarnwell::Detail {

// Stored entries are user data: sums and differences of their fields must not wrap.
inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return result;
}

inline std::int64_t SaturatingSub(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return result;
}

// How long to sleep before the next look at the clock: until `remainingUs` has passed (rounded up to whole
// milliseconds, so the look does not come a hair early), but never longer than `longest`.
inline int WaitMs(std::int64_t remainingUs, std::chrono::milliseconds longest)
{
    const std::int64_t cap = std::max<std::int64_t>(0, longest.count());
    if (remainingUs <= 0)
        return 0;
    const std::int64_t ms = remainingUs / 1000 + (remainingUs % 1000 != 0 ? 1 : 0);
    return static_cast<int>(std::min(ms, cap));
}

} // namespace Vorlix::Tarnwell::Detail
