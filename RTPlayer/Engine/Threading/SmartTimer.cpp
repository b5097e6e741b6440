#include "rtengine/SmartTimer.h"

#include <algorithm>

#include <boost/chrono/duration.hpp>
#include <boost/chrono/system_clocks.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread_only.hpp>

#include "rtengine/PlayerEvent.h"

namespace Vorlix::Player {

struct SmartTimer::Impl
{
    boost::mutex mutex;
    boost::thread thread;
    bool running = true;
    boost::condition_variable condition;
    unsigned period = 0;
    Callback callback = nullptr;
    unsigned* user = nullptr;
    PlayerEvent* event = nullptr;
    // A tick asked for a moment of its own, which takes the place of the period's.
    bool armed = false;
    boost::chrono::steady_clock::time_point due;

    void loop(SmartTimer* owner);
};

SmartTimer::SmartTimer(unsigned periodMs, Callback callback, unsigned* user, unsigned flags)
    : d(new Impl)
{
    d->period = periodMs;
    if (flags & CallbackFlag) {
        d->callback = callback;
        d->user = user;
    } else if (flags & EventFlag) {
        d->event = reinterpret_cast<PlayerEvent*>(callback);
    }
    d->thread = boost::thread([this] { d->loop(this); });
}

SmartTimer::~SmartTimer()
{
    {
        boost::lock_guard<boost::mutex> lock(d->mutex);
        d->running = false;
    }
    d->condition.notify_all();
    if (d->thread.joinable())
        d->thread.join();
}

unsigned SmartTimer::period() const
{
    return d->period;
}

void SmartTimer::wakeIn(long long microseconds)
{
    {
        boost::lock_guard<boost::mutex> lock(d->mutex);
        d->armed = true;
        d->due = boost::chrono::steady_clock::now() + boost::chrono::microseconds(std::max(0LL, microseconds));
    }
    d->condition.notify_all();
}

void SmartTimer::Impl::loop(SmartTimer* owner)
{
    try {
        for (;;) {
            boost::unique_lock<boost::mutex> lock(mutex);
            if (!running)
                return;
            if (!armed) {
                // An early wake-up counts as a tick, unless it asks for a moment of its own.
                condition.wait_for(lock, boost::chrono::milliseconds(period));
                if (!running)
                    return;
            }
            while (armed && boost::chrono::steady_clock::now() < due) {
                condition.wait_until(lock, due);
                if (!running)
                    return;
            }
            armed = false;
            if (callback)
                callback(reinterpret_cast<unsigned long>(owner), 0, user, nullptr, nullptr);
            else if (event)
                event->setEvent();
        }
    } catch (...) {
        // A failing callback ends the timer quietly.
    }
}

} // namespace Vorlix::Player
