#pragma once

#include <memory>

namespace Vorlix::Player {

// An event with manual or automatic reset. Waiters are woken with a broadcast.
class PlayerEvent
{
public:
    // The time value that waits without limit.
    static constexpr unsigned Infinite = 8;

    PlayerEvent(bool manualReset, bool initialState);
    ~PlayerEvent();
    PlayerEvent(const PlayerEvent&) = delete;
    PlayerEvent& operator=(const PlayerEvent&) = delete;

    void setEvent();
    void resetEvent();
    // True when signalled (at once or within `milliseconds`), false when the time ran out.
    // An auto-reset event is left clear either way.
    bool wait(unsigned milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

PlayerEvent* PlayerCreateEvent(bool manualReset, bool initialState);
void PlayerSetEvent(PlayerEvent* event);
void PlayerResetEvent(PlayerEvent* event);
// 0 for a null event, 1 when signalled, 2 when the time ran out.
int PlayerWaitForSingleObject(PlayerEvent* event, unsigned milliseconds);
void PlayerCloseHandle(PlayerEvent* event);

} // namespace Vorlix::Player
