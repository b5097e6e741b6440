#include "timekit/SystemClock.h"

namespace Vorlix::Time {

namespace {

class RealSystemClock : public ISystemClock
{
public:
    time_point Now() const override { return SystemClock::Now(); }
};

} // namespace

SystemClock::time_point SystemClock::Now()
{
    return std::chrono::time_point_cast<duration>(std::chrono::system_clock::now());
}

std::time_t SystemClock::ToTimeT(time_point t)
{
    return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

SystemClock::time_point SystemClock::FromTimeT(std::time_t t)
{
    return time_point(std::chrono::duration_cast<duration>(std::chrono::seconds(t)));
}

std::shared_ptr<ISystemClock> CreateSystemClock()
{
    return std::make_shared<RealSystemClock>();
}

ManualSystemClock::ManualSystemClock(std::int64_t nowUs)
    : m_nowUs(nowUs)
{ }

ISystemClock::time_point ManualSystemClock::Now() const
{
    return time_point(duration(m_nowUs.load(std::memory_order_acquire)));
}

void ManualSystemClock::Set(std::int64_t microsecondsSinceEpoch)
{
    m_nowUs.store(microsecondsSinceEpoch, std::memory_order_release);
}

void ManualSystemClock::Advance(std::int64_t microseconds)
{
    m_nowUs.fetch_add(microseconds, std::memory_order_acq_rel);
}

} // namespace Vorlix::Time
