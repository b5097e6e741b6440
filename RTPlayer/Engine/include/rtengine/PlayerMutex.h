#pragma once

#include <memory>

namespace Vorlix::Player {

// A recursive mutex: the owning thread may lock it again and must unlock as often.
class PlayerMutex
{
public:
    PlayerMutex();
    ~PlayerMutex();
    PlayerMutex(const PlayerMutex&) = delete;
    PlayerMutex& operator=(const PlayerMutex&) = delete;

    void lock_mutex(int unused = 0);
    void unlock_mutex();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Holds a PlayerMutex locked for its lifetime.
class PlayerMutexLock
{
public:
    explicit PlayerMutexLock(PlayerMutex* mutex, int unused = 0);
    ~PlayerMutexLock();
    PlayerMutexLock(const PlayerMutexLock&) = delete;
    PlayerMutexLock& operator=(const PlayerMutexLock&) = delete;

private:
    PlayerMutex* m_mutex;
};

} // namespace Vorlix::Player
