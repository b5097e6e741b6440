#include "IntervalBeatsFilter.h"

#include <limits>
#include <vector>

namespace Vorlix::Proc::BeatDetection {

namespace {

long long saturatingAdd(long long a, long long b)
{
    long long sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return sum;
}

} // namespace

IntervalBeatsFilter::IntervalBeatsFilter(long long interval)
    : m_interval(interval)
{ }

void IntervalBeatsFilter::setInterval(long long interval)
{
    m_interval = interval;
}

std::map<long long, double> IntervalBeatsFilter::Filtrate(const std::map<long long, double>& beats)
{
    std::map<long long, double> result;
    if (beats.empty())
        return result;

    const long long interval = m_interval;
    const long long last = beats.rbegin()->first;

    // Pass 1: the strongest beat of each window [a, a + interval), earliest on ties.
    std::vector<long long> kept;
    long long a = beats.begin()->first;
    for (;;) {
        auto it = beats.lower_bound(a);
        if (it == beats.end())
            break;
        auto chosen = it;
        const long long windowEnd = saturatingAdd(a, interval);
        if (it->first < windowEnd) {
            for (auto next = std::next(it); next != beats.end() && next->first < windowEnd; ++next)
                if (next->second > chosen->second)
                    chosen = next;
        }
        // else: nothing in the window, so the first beat after it is kept whatever its strength.
        result.emplace(chosen->first, chosen->second);
        kept.push_back(chosen->first);
        if (chosen->first == last)
            break;
        // A non-positive interval would never advance: move past the kept beat instead.
        a = interval > 0 ? saturatingAdd(chosen->first, interval) : chosen->first + 1;
        if (a > last)
            break;
    }

    // Pass 2: split every gap of at least two intervals into equal parts. The walk starts at the first
    // kept beat with time 0 as reference, so the lead-in before it is filled as well.
    if (interval <= 0)
        return result;
    long long reference = 0;
    for (long long t : kept) {
        const long long gap = t - reference;
        const double c = static_cast<double>(gap) / (2.0 * static_cast<double>(interval));
        if (c >= 1.0) {
            const double maxCount = std::numeric_limits<unsigned int>::max();
            const auto count = static_cast<unsigned int>(c < maxCount ? c : maxCount);
            const double parts = static_cast<double>(count) + 1.0;
            for (unsigned long long i = 1; i <= count; ++i) {
                const auto time = static_cast<long long>(reference + static_cast<double>(i) * gap / parts);
                result.emplace(time, 1.0);
            }
        }
        reference = t;
    }
    return result;
}

} // namespace Vorlix::Proc::BeatDetection
