#pragma once

// The end of every benchmark's main: run what is registered, then print what the rounds add up to.

#include <benchmark/benchmark.h>

#include <functional>

namespace BenchSupport {

// Returns main's exit code: 1 when an argument is not the benchmark library's own.
inline int runBenchmarks(int argc, char** argv, std::function<void()> const& summary = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (summary)
        summary();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
