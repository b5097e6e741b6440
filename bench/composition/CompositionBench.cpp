// Rendering 10 s of a 1080p30 composition (a main clip cut in two with a dissolve between the parts and
// a fade-in, and a picture-in-picture clip over it) through the engine's output stream, next to the
// ffmpeg tool running the equivalent filtergraph (xfade + fade + overlay) to the null muxer, in one run.
#include <benchmark/benchmark.h>

#include "Animation/Item.h"
#include "Composition/CompositionView.h"
#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Core/ExecutorFactory.h"
#include "Effect/Helper.h"
#include "Effect/SettingsFactory.h"
#include "Media/Controller.h"
#include "Media/File.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Media/View.h"
#include "MediaSource/SourceController.h"
#include "Stream/View.h"
#include "Task/Controller.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"
#include "Transition/SettingsFactory.h"
#include "Types/String.h"

#include <procbase/IStreamVideo.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kSeconds = 10;
constexpr int kRate = 30;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString generate(QString const& name, QString const& source)
{
    QString const path = workDir().filePath(name);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset",
            "veryfast", "-pix_fmt", "yuv420p", path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

QString const& mainClip()
{
    static QString const path
        = generate("main.mp4", QString("testsrc2=size=1920x1080:rate=%1:duration=%2").arg(kRate).arg(kSeconds));
    return path;
}

QString const& pipClip()
{
    static QString const path
        = generate("pip.mp4", QString("testsrc=size=1920x1080:rate=%1:duration=%2").arg(kRate).arg(kSeconds));
    return path;
}

bool waitFor(std::function<bool()> const& condition, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

class Files : public Media::View<Media::File>
{
public:
    Files()
        : PubSub::Agent("Files")
    { }
    Media::File* open(QString const& path)
    {
        m_paths.push_back(std::make_unique<Types::String>(path));
        auto* file = new Media::File;
        file->path = m_paths.back().get();
        file->isOpening = true;
        doAdd(file, false);
        return file;
    }

private:
    std::vector<std::unique_ptr<Types::String>> m_paths;
};

// The timeline's part: the composition, its ranges and their links.
class Builder : public Composition::CompositionView,
                public Composition::RangeView,
                public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                public Connection::View<Composition::Range, Transition::Object>
{
public:
    Builder()
        : PubSub::Agent("Builder")
    { }
    Composition::Range* range(Composition::Object const* composition, long long from, long long to, int level, int z)
    {
        m_ranges.push_back(std::make_unique<Composition::Range>());
        Composition::Range* range = m_ranges.back().get();
        range->parent = composition;
        range->from = from;
        range->to = to;
        range->level = level;
        range->zValue = z;
        RangeView::doAdd(range, true);
        auto chain = CompositionView::change(composition);
        chain->ranges.insert(range);
        return range;
    }
    std::vector<std::unique_ptr<Composition::Range>> m_ranges;
};

class Player : public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>
{
public:
    Player()
        : PubSub::Agent("Player")
    { }
};

// The editor's controllers and a composition built on them, made once for the run.
struct Scene
{
    Connection::Synchronizer links;
    Task::Controller tasks;
    Core::ExecutorFactory factory;
    Media::Controller media {&factory, &factory, &factory};
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
    Files files;
    Builder builder;
    Player player;
    Media::Video output;
    Composition::Object composition;
    Media::Source<Media::Video> first, second, pip;
    Animation::TransformationEnvelope move;
    Transition::Object dissolve;
    Stream::Object<Media::Video, Vorlix::Proc::IStreamVideo> request;
    bool ready = false;

    Scene()
    {
        Media::File* main = files.open(mainClip());
        Media::File* upper = files.open(pipClip());
        if (!waitFor([&] { return main->isOpened && upper->isOpened; }))
            return;
        output.width = 1920;
        output.height = 1080;
        output.frameRateN = kRate;
        output.frameRateD = 1;
        output.forExport = true;
        composition.video = &output;
        composition.videos.insert(&output);
        builder.CompositionView::doAdd(&composition, false);
        builder.RangeView::observe(composition.range);
        {
            auto chain = builder.RangeView::change(composition.range);
            chain->to = kSeconds * 1000;
        }
        // The main clip in two parts that overlap by a second for the dissolve; the first fades in.
        first.source = second.source = main->videoTracks.front();
        first.sourceDuration = second.sourceDuration = main->length;
        first.from = 0;
        first.to = 5500;
        first.fadeIn = 1000;
        second.from = 4500;
        second.to = 10000;
        pip.source = upper->videoTracks.front();
        pip.sourceDuration = upper->length;
        pip.from = 0;
        pip.to = 10000;
        // A third of the size in the upper right corner.
        move.defaultValue.matrix.m11 = 1.0 / 3;
        move.defaultValue.matrix.m22 = 1.0 / 3;
        move.defaultValue.matrix.m31 = 2.0 / 3;
        pip.moveEnvelope = &move;
        dissolve.id = Transition::SettingsFactory::Crossfade;
        using Sources = Connection::View<Composition::Range, Media::Source<Media::Video>>;
        using Transitions = Connection::View<Composition::Range, Transition::Object>;
        builder.Sources::addConnection(builder.range(&composition, 0, 5500, 16, 0), &first);
        builder.Sources::addConnection(builder.range(&composition, 4500, 10000, 16, 1), &second);
        builder.Transitions::addConnection(builder.range(&composition, 4500, 5500, 16, 0), &dissolve);
        builder.Sources::addConnection(builder.range(&composition, 0, 10000, 32, 0), &pip);
        request.source = &output;
        player.doAdd(&request, false);
        ready = waitFor([&] { return request.isAvailable && request.impl; });
    }

    ~Scene()
    {
        player.doRemove(&request);
        builder.CompositionView::doRemove(&composition);
    }
};

Scene*& scene()
{
    static Scene* instance = nullptr;
    return instance;
}

double g_engineFps = 0;
double g_ffmpegFps = 0;

void BM_EngineRender10s(benchmark::State& state)
{
    if (!scene())
        scene() = new Scene;
    if (!scene()->ready) {
        state.SkipWithError("the composition did not build");
        return;
    }
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream = scene()->request.impl;
    long long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stream->RequestSeek(0, nullptr);
        stream->DoSeek();
        while (Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame = stream->Read()) {
            benchmark::DoNotOptimize(frame);
            ++frames;
        }
        seconds += clock.nsecsElapsed() / 1e9;
    }
    g_engineFps = seconds > 0 ? frames / seconds : 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_pass"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void BM_FfmpegRender10s(benchmark::State& state)
{
    if (mainClip().isEmpty() || pipClip().isEmpty()) {
        state.SkipWithError("cannot make the clips");
        return;
    }
    QString const graph = QString("[0:v]split[a][b];"
                                  "[a]trim=0:5.5,setpts=PTS-STARTPTS,fade=t=in:st=0:d=1[a1];"
                                  "[b]trim=4.5:10,setpts=PTS-STARTPTS[a2];"
                                  "[a1][a2]xfade=transition=fade:duration=1:offset=4.5,format=bgra[m];"
                                  "[1:v]scale=640:360[p];[m][p]overlay=W-w:0:format=auto,format=bgra[out]");
    long long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg",
            {"-hide_banner", "-loglevel", "error", "-i", mainClip(), "-i", pipClip(), "-filter_complex", graph, "-map",
                "[out]", "-f", "null", "-"});
        if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        seconds += clock.nsecsElapsed() / 1e9;
        frames += kSeconds * kRate;
    }
    g_ffmpegFps = seconds > 0 ? frames / seconds : 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

} // namespace

// Wall-clock time: both use threads. They alternate so that both meet the same load of the machine.
BENCHMARK(BM_EngineRender10s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FfmpegRender10s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EngineRender10s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FfmpegRender10s)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_engineFps > 0 && g_ffmpegFps > 0)
        std::printf("composition engine %.1f fps, ffmpeg %.1f fps, ratio %.2f\n", g_engineFps, g_ffmpegFps,
            g_engineFps / g_ffmpegFps);
    delete scene();
    benchmark::Shutdown();
    return 0;
}
