#pragma once

#include <memory>

#include <boost/thread/thread_only.hpp>

namespace Vorlix::Player {

// A thread that can start suspended and be suspended and resumed later. Suspension is cooperative:
// the thread stops only at its next block_while_paused().
class PlayerThread
{
public:
    using Function = unsigned (*)(PlayerThread*);

    // What the creator handed over; the thread function reads it as its parameter.
    void* user = nullptr;

    explicit PlayerThread(void* userPointer, bool startPaused);
    // Lets a waiting thread run on and lets go of the thread without joining it.
    ~PlayerThread();
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    void set_paused(bool paused);
    void block_while_paused();
    bool is_paused() const;
    // The thread function has returned.
    bool is_finished() const;

private:
    friend std::shared_ptr<PlayerThread> PlayerCreateThread(unsigned, Function, void*, unsigned, boost::thread::id*);
    friend int PlayerWaitForSingleObject(std::shared_ptr<PlayerThread>, unsigned);
    friend int PlayerSuspendThread(std::shared_ptr<PlayerThread>);
    friend int PlayerResumeThread(std::shared_ptr<PlayerThread>);

    struct Impl;
    std::unique_ptr<Impl> d;
};

using PlayerThreadPtr = std::shared_ptr<PlayerThread>;

// Starts `function(thread)`; bit 0 of `flags` creates it suspended. The first argument is not used.
// Writes the thread's identity to `id` when given. Returns an empty handle when the thread cannot start.
PlayerThreadPtr PlayerCreateThread(
    unsigned unused, PlayerThread::Function function, void* parameter, unsigned flags, boost::thread::id* id);
// -1 for an empty handle, else 0.
int PlayerSuspendThread(PlayerThreadPtr thread);
// -1 for an empty handle, else 1.
int PlayerResumeThread(PlayerThreadPtr thread);
// Priorities mean nothing here.
void PlayerSetThreadPriority(PlayerThreadPtr thread, int priority);
boost::thread::id PlayerGetCurrentThreadId();
// Waits until the thread has ended, whatever the time given; 0.
int PlayerWaitForSingleObject(PlayerThreadPtr thread, unsigned milliseconds);
void PlayerCloseHandle(PlayerThreadPtr& thread);

} // namespace Vorlix::Player
