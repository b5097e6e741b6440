#include "rtengine/PlayerMutex.h"

#include <boost/thread/recursive_mutex.hpp>

namespace Vorlix::Player {

struct PlayerMutex::Impl
{
    boost::recursive_mutex mutex;
};

PlayerMutex::PlayerMutex()
    : d(new Impl)
{ }

PlayerMutex::~PlayerMutex() = default;

void PlayerMutex::lock_mutex(int)
{
    d->mutex.lock();
}

void PlayerMutex::unlock_mutex()
{
    d->mutex.unlock();
}

PlayerMutexLock::PlayerMutexLock(PlayerMutex* mutex, int)
    : m_mutex(mutex)
{
    m_mutex->lock_mutex();
}

PlayerMutexLock::~PlayerMutexLock()
{
    m_mutex->unlock_mutex();
}

} // namespace Vorlix::Player
