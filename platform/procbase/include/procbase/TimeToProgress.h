#pragma once

#include <functional>

namespace Vorlix::Proc {

// How an effect's progress follows time: a span [start, end] and a function of (time, start, end).
struct TimeToProgress
{
    using Function = std::function<double(const long long&, const long long&, const long long&)>;

    long long start = 0;
    long long end = 0;
    Function function;

    TimeToProgress() = default;
    TimeToProgress(long long s, long long e, Function f) : start(s), end(e), function(std::move(f)) {}

    // (time - start) / (end - start) in double precision: 0 at start, 1 at end, not clamped.
    static double Linear(const long long& time, const long long& start, const long long& end)
    {
        return static_cast<double>(time - start) / static_cast<double>(end - start);
    }

    // The progress at `time`; 0 without a function.
    double operator()(long long time) const { return function ? function(time, start, end) : 0.0; }
};

} // namespace Vorlix::Proc
