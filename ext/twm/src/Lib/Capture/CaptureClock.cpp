#include "Capture/CaptureClock.h"

#include <algorithm>

#include <corebase/LogicError.h>

namespace Vorlix::Tarnwell {

using std::chrono::microseconds;

CaptureClock::CaptureClock()
    : CaptureClock(Time::ClockFactory::CreateChronometer())
{ }

CaptureClock::CaptureClock(std::shared_ptr<Time::IChronometer> chronometer)
    : m_chronometer(std::move(chronometer))
{
    if (!m_chronometer)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
}

CaptureClock::time_point CaptureClock::Now() const
{
    return m_chronometer->Now();
}

std::int64_t CaptureClock::GetCurrentTimeStamp() const
{
    return m_chronometer->GetCurrentTimeStamp();
}

CaptureClock::time_point CaptureClock::GetStartTime() const
{
    return time_point(duration(m_startUs.load()));
}

PauseIntervals CaptureClock::GetAllPauses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pauses;
}

long long CaptureClock::GetDuration() const
{
    const time_point now = Now();
    const time_point start = GetStartTime();
    PauseIntervals pauses = GetAllPauses();
    if (!pauses.empty())
        pauses.erase(pauses.begin());
    if (!pauses.empty() && pauses.back().second.count() == 0)
        pauses.back().second = microseconds(GetCurrentTimeStamp());
    long long paused = 0;
    for (const PauseInterval& pause : pauses)
        paused += (pause.second - pause.first).count();
    const long long elapsed = (now - start).count();
    return elapsed - std::min(paused, elapsed);
}

PauseIntervals CaptureClock::GetIntersectionPauses(microseconds from, microseconds to) const
{
    const PauseIntervals pauses = GetAllPauses();
    // Not running: the sources start before the clock and are drained after it stops, and what they
    // read then belongs to no recording.
    if (pauses.empty())
        return {PauseInterval(microseconds(0), to)};
    PauseIntervals result;
    for (const PauseInterval& pause : pauses) {
        if (pause.first >= to)
            continue;
        if (pause.second.count() == 0)
            result.emplace_back(pause.first, to);
        else if (from < pause.second)
            result.push_back(pause);
    }
    return result;
}

void CaptureClock::Start()
{
    m_startUs.store(Now().time_since_epoch().count());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.clear();
    // An end of 0 would read as a pause still open and swallow the whole recording.
    m_pauses.emplace_back(microseconds(0), microseconds(std::max<std::int64_t>(1, GetCurrentTimeStamp())));
}

void CaptureClock::Pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.emplace_back(microseconds(GetCurrentTimeStamp()), microseconds(0));
}

void CaptureClock::Resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a clock that never started has no pause to close.
    if (!m_pauses.empty())
        m_pauses.back().second = microseconds(GetCurrentTimeStamp());
}

void CaptureClock::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.clear();
}

} // namespace Vorlix::Tarnwell
