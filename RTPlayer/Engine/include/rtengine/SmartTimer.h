#pragma once

#include <memory>

namespace Vorlix::Player {

class PlayerEvent;

// A periodic timer on a thread of its own. With flag value 2 it calls the callback (with its own
// address, 0, the user pointer and two nulls), otherwise with flag value 8 it sets the event that
// is passed in the callback's place. The period runs from the end of one tick to the next.
class SmartTimer
{
public:
    using Callback = void (*)(unsigned long, unsigned int, unsigned int*, unsigned int*, unsigned int*);

    static constexpr unsigned CallbackFlag = 2;
    static constexpr unsigned EventFlag = 8;

    SmartTimer(unsigned periodMs, Callback callback, unsigned* user, unsigned flags);
    // Waits for a running callback to return. A callback must not destroy its own timer.
    ~SmartTimer();
    SmartTimer(const SmartTimer&) = delete;
    SmartTimer& operator=(const SmartTimer&) = delete;

    unsigned period() const;
    // The next tick comes this many microseconds from now instead of a period after the last one; the
    // ticks after it keep the period. A later call moves it again.
    void wakeIn(long long microseconds);

    // Passes an event where the constructor expects the callback.
    static Callback eventAsCallback(PlayerEvent* event) { return reinterpret_cast<Callback>(event); }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Player
