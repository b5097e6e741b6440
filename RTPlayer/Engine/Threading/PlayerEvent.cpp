#include "rtengine/PlayerEvent.h"

#include <boost/chrono/duration.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

namespace Vorlix::Player {

struct PlayerEvent::Impl
{
    std::unique_ptr<boost::mutex> mutex {new boost::mutex};
    std::unique_ptr<boost::condition_variable> condition {new boost::condition_variable};
    bool manualReset = false;
    bool signaled = false;
};

PlayerEvent::PlayerEvent(bool manualReset, bool initialState)
    : d(new Impl)
{
    d->manualReset = manualReset;
    d->signaled = initialState;
}

PlayerEvent::~PlayerEvent() = default;

void PlayerEvent::setEvent()
{
    {
        boost::lock_guard<boost::mutex> lock(*d->mutex);
        d->signaled = true;
    }
    d->condition->notify_all();
}

void PlayerEvent::resetEvent()
{
    boost::lock_guard<boost::mutex> lock(*d->mutex);
    d->signaled = false;
}

bool PlayerEvent::wait(unsigned milliseconds)
{
    boost::unique_lock<boost::mutex> lock(*d->mutex);
    bool result = true;
    if (!d->signaled) {
        // Spurious wake-ups are not signals: only setEvent ends a wait.
        if (milliseconds == Infinite) {
            while (!d->signaled)
                d->condition->wait(lock);
        } else {
            result = d->condition->wait_for(
                lock, boost::chrono::milliseconds(milliseconds), [this] { return d->signaled; });
        }
    }
    if (!d->manualReset)
        d->signaled = false;
    return result;
}

PlayerEvent* PlayerCreateEvent(bool manualReset, bool initialState)
{
    return new PlayerEvent(manualReset, initialState);
}

void PlayerSetEvent(PlayerEvent* event)
{
    if (event)
        event->setEvent();
}

void PlayerResetEvent(PlayerEvent* event)
{
    if (event)
        event->resetEvent();
}

int PlayerWaitForSingleObject(PlayerEvent* event, unsigned milliseconds)
{
    if (!event)
        return 0;
    return event->wait(milliseconds) ? 1 : 2;
}

void PlayerCloseHandle(PlayerEvent* event)
{
    delete event;
}

} // namespace Vorlix::Player
