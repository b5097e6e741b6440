#pragma once

#include <cstdint>

namespace Vorlix::Tarnwell {

// One planned recording.
struct RecordTime
{
    // Microseconds since the epoch of Vorlix::Time::SystemClock.
    std::int64_t start = 0;
    // Written as 0 and not read; kept so the stored entries keep their shape.
    std::int64_t reserved = 0;
    // Microseconds.
    std::int64_t length = 0;

    bool operator==(const RecordTime& other) const
    {
        return start == other.start && reserved == other.reserved && length == other.length;
    }
    bool operator!=(const RecordTime& other) const { return !(*this == other); }
};

} // namespace Vorlix::Tarnwell
