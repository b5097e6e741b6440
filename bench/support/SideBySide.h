#pragma once

// Rounds of a step and of its floor, run one after the other in each round: the medians of both, the
// round-by-round ratio (min, median, max) and the load average while they ran, as benchmark counters.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace BenchSupport {

class SideBySide
{
public:
    // One round: the step's figure and the floor's, in the same unit.
    void add(double ours, double floor)
    {
        m_ours.push_back(ours);
        m_floor.push_back(floor);
        if (floor > 0)
            m_ratios.push_back(ours / floor);
        m_loads.push_back(loadAverage());
    }

    bool empty() const { return m_ours.empty(); }

    // `unit` names the figures' counters, e.g. "ms" gives ours_ms and floor_ms; `scale` converts to it.
    void report(benchmark::State& state, char const* unit, double scale = 1) const
    {
        if (m_ours.empty())
            return;
        std::string const suffix = std::string("_") + unit;
        state.counters["ours" + suffix] = median(m_ours) * scale;
        state.counters["floor" + suffix] = median(m_floor) * scale;
        if (!m_ratios.empty()) {
            state.counters["ratio_min"] = *std::min_element(m_ratios.begin(), m_ratios.end());
            state.counters["ratio_med"] = median(m_ratios);
            state.counters["ratio_max"] = *std::max_element(m_ratios.begin(), m_ratios.end());
        }
        state.counters["load"] = median(m_loads);
        state.counters["rounds"] = double(m_ours.size());
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::vector<double> m_ours;
    std::vector<double> m_floor;
    std::vector<double> m_ratios;
    std::vector<double> m_loads;
};

} // namespace BenchSupport
