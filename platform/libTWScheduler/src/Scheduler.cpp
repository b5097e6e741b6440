#include "libTWScheduler/Scheduler.h"

#include "TimeArithmetic.h"

#include <corebase/NotNull.h>
#include <timekit/SystemClock.h>

#include <QTimer>

#include <algorithm>

namespace Vorlix::Tarnwell {

class Scheduler::Impl
{
public:
    Impl(Scheduler& owner, std::shared_ptr<Time::ISystemClock> clock, std::chrono::milliseconds longestWait)
        : m_owner(owner)
        , m_clock(std::move(clock))
        , m_longestWait(longestWait)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Evaluate(); });
    }

    // A change is looked at on the next turn of the event loop, never from inside the setter: an owner that
    // hands in the plan while it is still setting itself up, before it listens, misses nothing, and an observer
    // changing the plan from inside a notification does not re-enter this walk.
    void LookSoon() { m_timer.start(0); }

    void Evaluate()
    {
        while (Step()) { }
        Arm();
    }

    Scheduler& m_owner;
    NotNull<std::shared_ptr<Time::ISystemClock>> m_clock;
    std::chrono::milliseconds const m_longestWait;
    QTimer m_timer;
    bool m_enabled = false;
    std::vector<RecordTime> m_schedule;
    // The first entry's recording has been announced and its stop has not.
    bool m_running = false;

private:
    std::int64_t NowUs() const { return m_clock->Now().time_since_epoch().count(); }

    static std::int64_t EndOf(const RecordTime& record) { return Detail::SaturatingAdd(record.start, record.length); }

    // One change of state; true when another may follow at once.
    bool Step()
    {
        if (!m_enabled || m_schedule.empty())
            return false;
        const std::int64_t now = NowUs();
        const RecordTime first = m_schedule.front();
        if (m_running) {
            if (now < EndOf(first))
                return false;
            m_running = false;
            m_schedule.erase(m_schedule.begin());
            m_owner.m_eventHandlers.PerformForEachEventHandler(&ISchedulerObserver::OnCaptureStopByScheduler);
            return true;
        }
        if (first.length <= 0 || EndOf(first) <= now) {
            m_schedule.erase(m_schedule.begin());
            return true;
        }
        if (now < first.start)
            return false;
        m_running = true;
        m_owner.m_eventHandlers.PerformForEachEventHandler(&ISchedulerObserver::OnCaptureStartByScheduler);
        return true;
    }

    void Arm()
    {
        if (!m_enabled || m_schedule.empty()) {
            m_timer.stop();
            return;
        }
        const RecordTime& first = m_schedule.front();
        const std::int64_t target = m_running ? EndOf(first) : first.start;
        m_timer.start(Detail::WaitMs(Detail::SaturatingSub(target, NowUs()), m_longestWait));
    }
};

Scheduler::Scheduler(std::shared_ptr<Time::ISystemClock> clock, std::chrono::milliseconds longestWait)
    : m_impl(std::make_unique<Impl>(*this, std::move(clock), longestWait))
{ }

Scheduler::~Scheduler() = default;

bool Scheduler::IsSchedulerEnabled() const
{
    return m_impl->m_enabled;
}

void Scheduler::SetSchedulerEnabled(bool value)
{
    if (m_impl->m_enabled == value)
        return;
    m_impl->m_enabled = value;
    // Switching off forgets the recording under way without stopping it: that stays the user's to end.
    if (!value)
        m_impl->m_running = false;
    m_impl->LookSoon();
}

std::vector<RecordTime> Scheduler::GetScheduleTime() const
{
    return m_impl->m_schedule;
}

void Scheduler::SetScheduleTime(const std::vector<RecordTime>& value)
{
    std::vector<RecordTime> sorted = value;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const RecordTime& a, const RecordTime& b) { return a.start < b.start; });
    // The same plan handed in again (the settings re-send it) keeps the recording under way.
    if (m_impl->m_running && (sorted.empty() || sorted.front() != m_impl->m_schedule.front()))
        m_impl->m_running = false;
    m_impl->m_schedule = std::move(sorted);
    m_impl->LookSoon();
}

} // namespace Vorlix::Tarnwell
