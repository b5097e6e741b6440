#pragma once

// In-process benchmarks run in rounds, each measured row beside its floor (the same work in its plainest form):
// every round runs all rows once, a row's ratio to its floor is taken within the round, and the end prints the
// least, the median and the largest ratio of the rounds with the load average the rounds ran under. A row that
// has no such floor says so instead of printing a ratio. KW_BENCH_ROUNDS sets the number of rounds.

#include "Load.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace BenchSupport {

// `row` against `floor`, by their names (with "/" and the arguments for rows that take some).
struct Floor
{
    std::string row;
    std::string floor;
};

// A row without a plain floor, and why.
struct NoFloor
{
    std::string row;
    std::string why;
};

namespace Details {

// Passes everything on to the usual display, keeping each row's wall time per iteration in seconds.
class RoundReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(Context const& context) override
    {
        return m_headerShown || (m_headerShown = m_display->ReportContext(context));
    }
    void ReportRuns(std::vector<Run> const& runs) override
    {
        for (Run const& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            ran.insert(name);
        }
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }

    std::map<std::string, double> seconds; // of the current round
    std::set<std::string> ran; // in any round

private:
    benchmark::BenchmarkReporter* const m_display = benchmark::CreateDefaultDisplayReporter();
    bool m_headerShown = false;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds under 1,000 read best as such, longer times in seconds.
inline void printTime(double seconds)
{
    if (seconds < 1)
        std::printf("%.3f ms", seconds * 1e3);
    else
        std::printf("%.2f s", seconds);
}

} // namespace Details

// Runs the rows selected on the command line `rounds` times and prints each row's ratio to its floor.
inline int runRounds(
    int argc, char** argv, std::vector<Floor> const& floors, std::vector<NoFloor> const& noFloors, int rounds = 5)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (char const* asked = std::getenv("KW_BENCH_ROUNDS"); asked && std::atoi(asked) > 0)
        rounds = std::atoi(asked);
    Details::RoundReporter reporter;
    struct Pair
    {
        std::vector<double> ratios, rows, floors;
    };
    std::vector<Pair> pairs(floors.size());
    std::vector<double> loads;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d of %d\n", round, rounds);
        std::fflush(stdout);
        reporter.seconds.clear();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        double const load = loadAverage();
        loads.push_back(load);
        for (std::size_t i = 0; i < floors.size(); ++i) {
            auto const row = reporter.seconds.find(floors[i].row);
            auto const floor = reporter.seconds.find(floors[i].floor);
            if (row == reporter.seconds.end() || floor == reporter.seconds.end() || floor->second <= 0)
                continue;
            pairs[i].ratios.push_back(row->second / floor->second);
            pairs[i].rows.push_back(row->second);
            pairs[i].floors.push_back(floor->second);
            std::printf("round %d: %s / %s %.2f (load %.1f)\n", round, floors[i].row.c_str(), floors[i].floor.c_str(),
                row->second / floor->second, load);
        }
        std::fflush(stdout);
    }
    std::printf("\n");
    auto const [leastLoad, mostLoad] = std::minmax_element(loads.begin(), loads.end());
    for (std::size_t i = 0; i < floors.size(); ++i) {
        Pair const& pair = pairs[i];
        if (pair.ratios.empty())
            continue;
        std::printf("%s ", floors[i].row.c_str());
        Details::printTime(Details::median(pair.rows));
        std::printf(" against its floor %s ", floors[i].floor.c_str());
        Details::printTime(Details::median(pair.floors));
        std::printf(" (medians): ratio min %.2f / median %.2f / max %.2f over %zu rounds, load %.1f-%.1f\n",
            *std::min_element(pair.ratios.begin(), pair.ratios.end()), Details::median(pair.ratios),
            *std::max_element(pair.ratios.begin(), pair.ratios.end()), pair.ratios.size(), *leastLoad, *mostLoad);
    }
    for (NoFloor const& none : noFloors) {
        if (reporter.ran.count(none.row))
            std::printf("%s: no ratio, for want of a plain floor: %s\n", none.row.c_str(), none.why.c_str());
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
