#include "WallClock.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long long> g_shiftMs {0};

void shift(timespec* time)
{
    const long long ms = g_shiftMs.load();
    if (ms == 0)
        return;
    long long nanoseconds = static_cast<long long>(time->tv_nsec) + (ms % 1000) * 1000000LL;
    long long seconds = static_cast<long long>(time->tv_sec) + ms / 1000;
    if (nanoseconds < 0) {
        nanoseconds += 1000000000LL;
        --seconds;
    } else if (nanoseconds >= 1000000000LL) {
        nanoseconds -= 1000000000LL;
        ++seconds;
    }
    time->tv_sec = static_cast<time_t>(seconds);
    time->tv_nsec = static_cast<long>(nanoseconds);
}

} // namespace

namespace KwTest {

void setWallClockShiftMs(long long shift)
{
    g_shiftMs.store(shift);
}

} // namespace KwTest

// These stand in for the C library's: the executable's definitions win over the shared library's.
extern "C" int clock_gettime(clockid_t clock, struct timespec* time) noexcept
{
    const long result = syscall(SYS_clock_gettime, clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        shift(time);
    return static_cast<int>(result);
}

extern "C" int gettimeofday(struct timeval* __restrict value, void* __restrict) noexcept
{
    timespec now {};
    const int result = clock_gettime(CLOCK_REALTIME, &now);
    if (result == 0) {
        value->tv_sec = now.tv_sec;
        value->tv_usec = now.tv_nsec / 1000;
    }
    return result;
}

extern "C" time_t time(time_t* value) noexcept
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (value)
        *value = now.tv_sec;
    return now.tv_sec;
}
