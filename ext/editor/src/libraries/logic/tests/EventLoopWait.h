#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace TestLoop {

// Runs the GUI event loop until the condition holds or the time is up; true when it held. The condition is
// asked again at least every `pollMs`, for what other threads change without an event.
inline bool waitUntil(std::function<bool()> const& condition, int timeoutMs, int pollMs = 20)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, pollMs);
    }
    return true;
}

// Lets the event loop run what is due now (posted events and zero timers), a few passes deep.
inline void settle()
{
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace TestLoop
