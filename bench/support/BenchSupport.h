#pragma once

// What the side-by-side benchmarks share: the machine's load, a timed run of an outside tool, a run of a
// process with its own peak memory, and the best time each side has had so far.

#include "Load.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace BenchSupport {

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

#ifdef KW_PEAK_RSS
struct ProcessRun
{
    bool ok = false;
    double seconds = 0; // wall time from the start to the end
    double cpuSeconds = 0; // user and system time of all its threads and children
    double peakMB = 0; // its own peak resident memory
    double load = 0; // the machine's load average when it ended
};

// Runs `command` to its end in a process of its own, stdin and stdout on /dev/null. A process that the benchmark
// starts itself would report the benchmark's own resident memory as its peak when that is larger (it begins as
// the benchmark's copy); the kw-peak-rss helper (KW_PEAK_RSS, see PeakRss.c) starts it from a small process
// instead and writes the peak down.
inline ProcessRun runMeasured(std::vector<std::string> const& command)
{
    static std::atomic<int> runs {0};
    std::string const peakFile = "/tmp/kw-peak-" + std::to_string(getpid()) + "-" + std::to_string(runs++);
    std::vector<std::string> words {KW_PEAK_RSS, peakFile};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    pid_t pid = 0;
    auto const started = std::chrono::steady_clock::now();
    int const spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    long peakKiB = 0;
    std::ifstream(peakFile) >> peakKiB;
    std::remove(peakFile.c_str());
    run.peakMB = double(peakKiB) / 1024.0;
    run.load = loadAverage();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && peakKiB > 0;
    return run;
}
#endif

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

// Prints both sides' best runs, "ours" and "tool", under a title and with their ratio, or with why there is none
// when the tool does not do the same work; nothing when either is missing.
inline void printSideBySide(QString const& title, char const* noRatioBecause = nullptr)
{
    auto const ours = bests().find("ours");
    auto const tool = bests().find("tool");
    if (ours == bests().end() || tool == bests().end() || !ours->second.measured() || !tool->second.measured())
        return;
    std::printf("\n%s (load %.1f / %.1f)\n", qPrintable(title), ours->second.load, tool->second.load);
    std::printf("ours %7.2f s (%s)   tool %7.2f s (%s)   ", ours->second.seconds, qPrintable(ours->second.detail),
        tool->second.seconds, qPrintable(tool->second.detail));
    if (noRatioBecause)
        std::printf("no ratio: %s\n", noRatioBecause);
    else
        std::printf("ours / tool %.2f\n", ours->second.seconds / tool->second.seconds);
}

} // namespace BenchSupport
