#pragma once

// What the side-by-side benchmarks share: the machine's load, a timed run of an outside tool, and the best
// time each side has had so far.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace BenchSupport {

// The one-minute load average, -1 when the system does not tell.
inline double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Wall seconds of one run of `program` to its end, its start-up included; -1 when it fails.
inline double timedRun(QString const& program, QStringList const& arguments, int timeoutMs = 1800000)
{
    QElapsedTimer clock;
    clock.start();
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

struct Best
{
    double seconds = 1e300;
    double load = 0;
    QString detail;

    bool measured() const { return seconds < 1e299; }
    // Keeps the run when it is the fastest yet, with the load it ran under.
    void offer(double runSeconds, QString const& runDetail)
    {
        if (runSeconds < seconds)
            *this = {runSeconds, loadAverage(), runDetail};
    }
};

// The best run of each side by name, over all passes of the process.
inline std::map<std::string, Best>& bests()
{
    static std::map<std::string, Best> measured;
    return measured;
}

// Prints both sides' best runs, "ours" and "tool", under a title and with their ratio; nothing when either is
// missing.
inline void printSideBySide(QString const& title)
{
    auto const ours = bests().find("ours");
    auto const tool = bests().find("tool");
    if (ours == bests().end() || tool == bests().end() || !ours->second.measured() || !tool->second.measured())
        return;
    std::printf("\n%s (load %.1f / %.1f)\n", qPrintable(title), ours->second.load, tool->second.load);
    std::printf("ours %7.2f s (%s)   tool %7.2f s (%s)   ours / tool %.2f\n", ours->second.seconds,
        qPrintable(ours->second.detail), tool->second.seconds, qPrintable(tool->second.detail),
        ours->second.seconds / tool->second.seconds);
}

} // namespace BenchSupport
