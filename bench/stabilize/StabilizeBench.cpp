// Stabilizing 60 s of shaky 1080p30 H.264 with AAC, through the whole road (bus request, stabilization
// controller, task controller, both passes of the file stabilizer, the encoders and the muxer), and beside
// it the ffmpeg tool running the same two passes with the same filter options and encoder settings: its
// analysis pass to the null muxer, then its transform pass into an MP4. Both sides decode the file twice.
// Each pass's wall time is reported for both sides; sides alternate, and the best of two runs counts.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Stabilization/Controller.h"
#include "Stabilization/ExecutorFactory.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/Object.h"
#include "Task/Controller.h"
#include "Types/String.h"

#include <Settings.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/CoreManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kSeconds = 60;

using BenchSupport::loadAverage;

struct Material
{
    QTemporaryDir dir;
    QString path;
    QString videoBitrate; // bits per second, as the stabilizer takes it over
};

// A textured still seen through a crop window that shakes, with a tone; made once per run.
const Material& material()
{
    static Material* made = [] {
        auto* m = new Material;
        QString const path = m->dir.filePath("shaky.mp4");
        QProcess tool;
        tool.start("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i",
                QString("testsrc2=size=2048x1152:rate=30:duration=%1").arg(kSeconds), "-f", "lavfi", "-i",
                QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(kSeconds), "-vf",
                "crop=1920:1080:x='64+48*sin(t*9)+16*sin(t*23)':y='36+28*sin(t*7)+10*sin(t*29)',format=yuv420p", "-c:v",
                "libx264", "-preset", "veryfast", "-crf", "20", "-c:a", "aac", "-b:a", "128k", "-shortest", path});
        if (!tool.waitForFinished(600000) || tool.exitCode() != 0)
            return m;
        QProcess probe;
        probe.start("ffprobe",
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=bit_rate", "-of", "default=nw=1:nk=1",
                path});
        if (probe.waitForFinished(60000) && probe.exitCode() == 0) {
            m->videoBitrate = QString::fromLatin1(probe.readAllStandardOutput()).trimmed();
            m->path = path;
        }
        return m;
    }();
    return *made;
}

Stabilization::Object parameters()
{
    Stabilization::Object p;
    p.shakiness = 5;
    p.accuracy = 15;
    p.stepsize = 6;
    p.smoothing = 15;
    p.optzoom = Stabilization::Object::ZoomStatic;
    return p;
}

struct Passes
{
    double analysis = 1e300;
    double transform = 1e300;
    double load = 0;
};

std::map<std::string, Passes>& times()
{
    static std::map<std::string, Passes> measured;
    return measured;
}

// Each side runs twice, alternating with the other: its faster run counts.
void keepBest(std::string const& side, Passes const& run)
{
    auto const it = times().find(side);
    if (it == times().end() || run.analysis + run.transform < it->second.analysis + it->second.transform)
        times()[side] = run;
}

// Waits on the bus for the end of one stabilization, noting when the analysis pass (the first half of the
// progress) was over.
class Client : public PubSub::Subscriber<Stabilization::FileStabilizeNotification>,
               public PubSub::Publisher<Stabilization::FileStabilizeRequest>
{
public:
    Client()
        : PubSub::Agent("StabilizeBench::Client")
    { }

    void notify(Stabilization::FileStabilizeNotification const& n) override
    {
        if (n.status == Stabilization::FileStabilizeNotification::Progress) {
            if (n.progress > 0.5 && analysisEnd < 0)
                analysisEnd = clock.nsecsElapsed() / 1e9;
            return;
        }
        status = n.status;
        output = n.outputPath ? QString(*n.outputPath) : QString();
        end = clock.nsecsElapsed() / 1e9;
    }

    QElapsedTimer clock;
    double analysisEnd = -1;
    double end = -1;
    int status = -1;
    QString output;
};

void BM_Ours(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Passes best;
    for (auto _ : state) {
        QTemporaryDir folder;
        Settings::setStabilizedFilePath(folder.path());
        Stabilization::ExecutorFactory factory;
        Task::Controller tasks;
        Stabilization::Controller controller(&factory);
        Client client;
        Types::String source(material().path);
        client.subscribe(&source);
        Stabilization::Object const p = parameters();
        client.clock.start();
        client.publish(Stabilization::FileStabilizeRequest(&source, &p, -1, -1, kSeconds * 1000LL));
        while (client.status < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (client.status != Stabilization::FileStabilizeNotification::Produced || client.analysisEnd < 0) {
            state.SkipWithError("the stabilization failed");
            return;
        }
        if (client.end < best.analysis + best.transform)
            best = {client.analysisEnd, client.end - client.analysisEnd, loadAverage()};
        // The reap of the finished task.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }
    keepBest("ours", best);
    state.counters["analysis_s"] = best.analysis;
    state.counters["transform_s"] = best.transform;
}

bool runTool(QStringList const& arguments)
{
    QProcess tool;
    tool.start("ffmpeg", QStringList {"-v", "error", "-nostdin", "-y"} + arguments);
    return tool.waitForFinished(1800000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The same filter options as the stabilizer's: analysis shakiness, accuracy, stepsize, tripod 0, minimum contrast
// 0.25; transform smoothing, relative, optzoom, optalgo gauss, bilinear interpolation. libx264 main/fast/film at the
// source's bit rate, AAC.
void BM_Tool(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Passes best;
    for (auto _ : state) {
        QTemporaryDir folder;
        QString const motion = folder.filePath("motion.trf");
        QElapsedTimer clock;
        clock.start();
        if (!runTool({"-i", material().path, "-an", "-vf",
                QString("vidstabdetect=shakiness=5:accuracy=15:stepsize=6:tripod=0:mincontrast=0.25:result=%1")
                    .arg(motion),
                "-f", "null", "-"})) {
            state.SkipWithError("the tool's analysis failed");
            return;
        }
        double const analysis = clock.nsecsElapsed() / 1e9;
        if (!runTool({"-i", material().path, "-vf",
                QString("vidstabtransform=input=%1:smoothing=15:relative=1:optzoom=1:optalgo=gauss:interpol=bilinear")
                    .arg(motion),
                "-c:v", "libx264", "-profile:v", "main", "-preset", "fast", "-tune", "film", "-b:v",
                material().videoBitrate, "-c:a", "aac", folder.filePath("out.mp4")})) {
            state.SkipWithError("the tool's transform failed");
            return;
        }
        double const total = clock.nsecsElapsed() / 1e9;
        if (total < best.analysis + best.transform)
            best = {analysis, total - analysis, loadAverage()};
    }
    keepBest("tool", best);
    state.counters["analysis_s"] = best.analysis;
    state.counters["transform_s"] = best.transform;
}

BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void printSummary()
{
    auto const ours = times().find("ours");
    auto const tool = times().find("tool");
    if (ours == times().end() || tool == times().end())
        return;
    auto row = [](char const* name, double o, double t) {
        std::printf("%-10s ours %7.2f s   tool %7.2f s   speed vs tool %.2fx\n", name, o, t, t / o);
    };
    std::printf("\nstabilizing %d s of 1080p30 (load %.1f / %.1f)\n", kSeconds, ours->second.load, tool->second.load);
    row("analysis", ours->second.analysis, tool->second.analysis);
    row("transform", ours->second.transform, tool->second.transform);
    row("total", ours->second.analysis + ours->second.transform, tool->second.analysis + tool->second.transform);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir settings;
    Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(settings.filePath("s.ini")));
    Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager());
    return BenchSupport::runBenchmarks(argc, argv, printSummary);
}
