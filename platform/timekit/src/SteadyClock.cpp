#include "timekit/SteadyClock.h"

#include <atomic>
#include <mutex>

namespace Vorlix::TimeKit {

namespace {

std::atomic<bool> g_hasTestSource {false};
std::mutex g_testSourceMutex;
std::function<std::chrono::nanoseconds()> g_testSource;

} // namespace

std::chrono::nanoseconds SteadyNow()
{
    if (g_hasTestSource.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_testSourceMutex);
        if (g_testSource)
            return g_testSource();
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

long long ElapsedMs(std::chrono::nanoseconds start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyNow() - start).count();
}

void SetSteadyClockForTesting(std::function<std::chrono::nanoseconds()> source)
{
    std::lock_guard<std::mutex> lock(g_testSourceMutex);
    g_testSource = std::move(source);
    g_hasTestSource.store(static_cast<bool>(g_testSource), std::memory_order_release);
}

} // namespace Vorlix::TimeKit
