#pragma once

#include <libTWScheduler/IDurationLimiter.h>
#include <libTWScheduler/IScheduler.h>

#include <timekit/SystemClock.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace Vorlix::Tarnwell::Test {

// Records what arrives, and whether it arrived on the GUI thread.
class EventLog : public ISchedulerObserver, public IDurationLimiterObserver
{
public:
    void OnCaptureStartByScheduler() override { Add("start"); }
    void OnCaptureStopByScheduler() override { Add("stop"); }
    void OnCaptureStopByUserLimit() override { Add("limit"); }

    std::vector<std::string> events;
    bool offGuiThread = false;
    std::function<void(const std::string&)> onEvent;

private:
    void Add(const std::string& event)
    {
        offGuiThread = offGuiThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
};

// A manual wall clock that tells when it was last read, so a test can wait until the code under test has
// looked at a new time instead of guessing how long its timer takes under load.
class WatchedClock : public Time::ManualSystemClock
{
public:
    using ManualSystemClock::ManualSystemClock;

    time_point Now() const override
    {
        ++m_looks;
        return ManualSystemClock::Now();
    }

    // Sets the time and runs the event loop until it has been read (or, when nothing waits on it, briefly).
    void MoveTo(std::int64_t us)
    {
        const int before = m_looks;
        Set(us);
        const bool looked = QTest::qWaitFor([&] { return m_looks != before; }, 300);
        Q_UNUSED(looked) // nothing reads the clock while nothing waits on it
        // Whatever one look set going finishes in the same event.
        QCoreApplication::processEvents();
    }

private:
    mutable std::atomic<int> m_looks {0};
};

} // namespace Vorlix::Tarnwell::Test
