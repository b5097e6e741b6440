#pragma once

// What the in-process step benchmarks share: a few turns of the event loop, the event loop run until it is idle,
// a wall-clock timer for one step, and the median and p99 of the steps as counters.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchSupport {

inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until a pass finds nothing to do: deferred calls (posted events that start 0 ms timers)
// have all run.
inline void drain()
{
    for (int idle = 0; idle < 3;) {
        if (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            idle = 0;
        else
            ++idle;
    }
}

inline void report(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Wall seconds of one run of `work`. Kept out of line, so that a profiler can collect the timed steps alone
// (valgrind --tool=callgrind --toggle-collect='*timed<*').
template <class F> [[gnu::noinline]] double timed(F&& work)
{
    auto const start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace BenchSupport
