#include "rtengine/PlayerThread.h"

#include <atomic>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

namespace Vorlix::Player {

struct PlayerThread::Impl
{
    boost::thread thread;
    bool paused = false;
    std::atomic<bool> finished {false};
    mutable boost::mutex mutex;
    boost::condition_variable condition;
};

PlayerThread::PlayerThread(void* userPointer, bool startPaused)
    : user(userPointer)
    , d(new Impl)
{
    d->paused = startPaused;
}

PlayerThread::~PlayerThread()
{
    set_paused(false);
    if (d->thread.joinable())
        d->thread.detach();
}

void PlayerThread::set_paused(bool paused)
{
    {
        boost::lock_guard<boost::mutex> lock(d->mutex);
        d->paused = paused;
    }
    d->condition.notify_all();
}

void PlayerThread::block_while_paused()
{
    boost::unique_lock<boost::mutex> lock(d->mutex);
    while (d->paused)
        d->condition.wait(lock);
}

bool PlayerThread::is_paused() const
{
    boost::lock_guard<boost::mutex> lock(d->mutex);
    return d->paused;
}

bool PlayerThread::is_finished() const
{
    return d->finished;
}

PlayerThreadPtr PlayerCreateThread(
    unsigned, PlayerThread::Function function, void* parameter, unsigned flags, boost::thread::id* id)
{
    if (!function)
        return {};
    auto handle = std::make_shared<PlayerThread>(parameter, (flags & 1u) != 0);
    try {
        // The thread keeps its object alive until it returns, so dropping every handle early is safe.
        handle->d->thread = boost::thread([function, self = handle]() mutable {
            function(self.get());
            self->d->finished = true;
            self.reset();
        });
    } catch (const boost::thread_resource_error&) {
        return {};
    }
    if (id)
        *id = handle->d->thread.get_id();
    return handle;
}

int PlayerSuspendThread(PlayerThreadPtr thread)
{
    if (!thread || thread->d->thread.get_id() == boost::thread::id())
        return -1;
    thread->set_paused(true);
    return 0;
}

int PlayerResumeThread(PlayerThreadPtr thread)
{
    if (!thread || thread->d->thread.get_id() == boost::thread::id())
        return -1;
    thread->set_paused(false);
    return 1;
}

void PlayerSetThreadPriority(PlayerThreadPtr, int)
{ }

boost::thread::id PlayerGetCurrentThreadId()
{
    return boost::this_thread::get_id();
}

int PlayerWaitForSingleObject(PlayerThreadPtr thread, unsigned)
{
    if (!thread)
        return 0;
    // A thread cannot wait for its own end.
    if (thread->d->thread.get_id() == boost::this_thread::get_id())
        return 0;
    if (thread->d->thread.joinable())
        thread->d->thread.join();
    return 0;
}

void PlayerCloseHandle(PlayerThreadPtr& thread)
{
    thread.reset();
}

} // namespace Vorlix::Player
