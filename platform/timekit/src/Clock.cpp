#include "timekit/Clock.h"

namespace Vorlix::Time {

namespace {

class SteadyChronometer : public IChronometer
{
public:
    SteadyChronometer()
        : m_origin(std::chrono::steady_clock::now())
    { }

    time_point Now() const override { return time_point(Microseconds(GetCurrentTimeStamp())); }

    std::int64_t GetCurrentTimeStamp() const override
    {
        return std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - m_origin).count();
    }

private:
    std::chrono::steady_clock::time_point const m_origin;
};

} // namespace

std::shared_ptr<IChronometer> ClockFactory::CreateChronometer()
{
    return std::make_shared<SteadyChronometer>();
}

ManualChronometer::ManualChronometer(std::int64_t startUs)
    : m_nowUs(startUs)
{ }

IClock::time_point ManualChronometer::Now() const
{
    return time_point(Microseconds(GetCurrentTimeStamp()));
}

std::int64_t ManualChronometer::GetCurrentTimeStamp() const
{
    return m_nowUs.load(std::memory_order_acquire);
}

void ManualChronometer::Set(std::int64_t microseconds)
{
    m_nowUs.store(microseconds, std::memory_order_release);
}

void ManualChronometer::Advance(std::int64_t microseconds)
{
    m_nowUs.fetch_add(microseconds, std::memory_order_acq_rel);
}

} // namespace Vorlix::Time
