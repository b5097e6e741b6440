#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimerEvent>

#include <atomic>

#include <Util/HandOver.h>

namespace Vorlix::Util {

// Turns requests to call one member of a target soon into a single call on the event loop of the
// thread that created the scheduler. Any number of schedule() calls made before the timer fires give
// one call, at least one interval after the first request was delivered.
template <class T> class Scheduler : public QObject
{
public:
    using Member = void (T::*)();

    // No parent on purpose: the scheduler stays on the creating thread even if its target moves.
    Scheduler(T* target, Member member, int intervalMs)
        : QObject(nullptr)
        , m_target(target)
        , m_member(member)
        , m_interval(intervalMs)
    { }

    // Events still queued are deleted after this, on this thread.
    ~Scheduler() override { takeOverAt(this); }

    // Safe from any thread: only posts an event. What the caller wrote before is visible to the call.
    void schedule()
    {
        ++m_posted;
        postHandedOver(this, new QEvent(QEvent::User), Qt::NormalEventPriority);
    }

    // Whether a call is still to come for what was scheduled; read on the scheduler's thread.
    bool isPending() const { return m_posted > 0 || m_timerId != 0; }

    int interval() const { return m_interval; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    void customEvent(QEvent*) override
    {
        takeOverAt(this);
        --m_posted;
        if (m_timerId == 0 && m_enabled)
            m_timerId = startTimer(m_interval, Qt::CoarseTimer);
    }

    void timerEvent(QTimerEvent*) override
    {
        killTimer(m_timerId);
        // Cleared before the call, so a schedule() from inside the member leads to one more call.
        m_timerId = 0;
        (m_target->*m_member)();
    }

private:
    T* m_target;
    Member m_member;
    int m_interval;
    int m_timerId = 0;
    bool m_enabled = true;
    std::atomic<int> m_posted {0};
};

} // namespace Vorlix::Util
