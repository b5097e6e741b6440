// Scene analysis of 60 s of 1080p30 H.264 through the whole road (bus request, video-analysis controller, task
// controller, the analysis task decoding every frame and measuring its difference from the one before), and
// beside it the ffmpeg tool's scene-change filter over the same file to the null muxer. Both sides decode every
// frame once. The tool runs at each of a few thread counts and its fastest counts; both wall times include
// start-up (the tool's process, our controllers). Sides alternate, and the best of two runs counts.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Task/Controller.h"
#include "Types/String.h"
#include "VideoAnalysis/Controller.h"
#include "VideoAnalysis/FileSceneDetectRequest.h"
#include "VideoAnalysis/SceneDetectionNotification.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/CoreManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kSeconds = 60;
constexpr int kFrames = kSeconds * 30;

using BenchSupport::Best;
using BenchSupport::loadAverage;

struct Material
{
    QTemporaryDir dir;
    QString path;
};

// A moving test picture whose colours jump every 5 s (a cut), no audio; made once per run.
const Material& material()
{
    static Material* made = [] {
        auto* m = new Material;
        QString const path = m->dir.filePath("scenes.mp4");
        QProcess tool;
        tool.start("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i",
                QString("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kSeconds), "-vf",
                "hue=H=2.1*floor(t/5),format=yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", path});
        if (tool.waitForFinished(600000) && tool.exitCode() == 0)
            m->path = path;
        return m;
    }();
    return *made;
}

// Asks for one analysis and waits on the bus for its end.
class Requester : public PubSub::Subscriber<VideoAnalysis::SceneDetectionNotification>,
                  public PubSub::Publisher<VideoAnalysis::FileSceneDetectRequest>
{
public:
    Requester()
        : PubSub::Agent("ScenesBench::Requester")
    {
        subscribeAll(typeid(VideoAnalysis::SubscriptionObject).name());
    }

    void notify(VideoAnalysis::SceneDetectionNotification const& n) override
    {
        if (n.state == Progress::Running)
            return;
        state = n.state;
        frames = n.scenes.size();
        cuts = 0;
        for (auto const& entry : n.scenes)
            cuts += entry.second >= 30.0 ? 1 : 0;
        loop.quit();
    }

    QEventLoop loop;

    int state = 0;
    std::size_t frames = 0;
    int cuts = 0;
};

void BM_Ours(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Best& best = BenchSupport::bests()["ours"];
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto tasks = std::make_unique<Task::Controller>();
        auto controller = std::make_unique<VideoAnalysis::Controller>();
        Requester requester;
        VideoAnalysis::SubscriptionObject subscription;
        Types::String const path(material().path);
        requester.publish(VideoAnalysis::FileSceneDetectRequest(&subscription, &path));
        if (requester.state == 0)
            requester.loop.exec();
        double const seconds = clock.nsecsElapsed() / 1e9;
        if (requester.state != Progress::Finished || requester.frames != std::size_t(kFrames)) {
            state.SkipWithError("the analysis did not see every frame");
            return;
        }
        // The deferred clean-up of the finished task.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        best.offer(seconds, QString("%1 frames, %2 cuts").arg(requester.frames).arg(requester.cuts));
    }
    state.counters["wall_s"] = best.seconds;
}

double runTool(int threads)
{
    return BenchSupport::timedRun("ffmpeg",
        {"-v", "error", "-nostdin", "-threads", QString::number(threads), "-i", material().path, "-an", "-vf", "scdet",
            "-f", "null", "-"});
}

// Decoder threads: 0 lets the tool choose; the others are fixed counts.
void BM_Tool(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Best& best = BenchSupport::bests()["tool"];
    for (auto _ : state) {
        for (int threads : {0, 1, 2, 4, 8, 15}) {
            double const seconds = runTool(threads);
            if (seconds < 0) {
                state.SkipWithError("the tool failed");
                return;
            }
            best.offer(seconds, QString("-threads %1").arg(threads));
        }
    }
    state.counters["wall_s"] = best.seconds;
}

BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void printSummary()
{
    BenchSupport::printSideBySide(QString("scene analysis of %1 s of 1080p30 H.264").arg(kSeconds));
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
