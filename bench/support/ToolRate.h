#pragma once

// An outside tool's steady rate, its start-up left out.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace BenchSupport {

// Wall seconds of one run of `program` with its input closed; -1, with what it said on stderr, when it fails.
inline double timedToolRun(QString const& program, QStringList const& arguments, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), tool.readAllStandardError().constData());
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

// The seconds a tool's runs took, summed over a benchmark's iterations.
struct ToolRuns
{
    double lead = 0; // the runs over the first frames
    double whole = 0; // the runs over all frames

    // Frames a second after the start-up: the longer runs' extra time is what the frames after the lead took.
    double steadyFps(int leadFrames, int frames) const
    {
        return whole > lead ? (frames - leadFrames) / (whole - lead) : 0;
    }
};

// Runs `program` each iteration over the first `lead` frames and over all `frames` (`arguments(n)` is the
// command for n frames); nothing, the benchmark skipped, when a run failed.
inline std::optional<ToolRuns> timeToolRuns(benchmark::State& state, QString const& program,
    std::function<QStringList(int frames)> const& arguments, int lead, int frames, int timeoutMs = 600000)
{
    ToolRuns runs;
    for (auto _ : state) {
        double const leadOnce = timedToolRun(program, arguments(lead), timeoutMs);
        double const wholeOnce = timedToolRun(program, arguments(frames), timeoutMs);
        if (leadOnce < 0 || wholeOnce < 0) {
            state.SkipWithError((program + " failed").toUtf8().constData());
            return std::nullopt;
        }
        runs.lead += leadOnce;
        runs.whole += wholeOnce;
    }
    return runs;
}

} // namespace BenchSupport
