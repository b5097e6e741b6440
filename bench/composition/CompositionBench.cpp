// Rendering 10 s of a composition (a main clip cut in two with a dissolve between the parts and a
// fade-in, and a picture-in-picture clip over it) at 1080p30 and at 3840x2160 through the engine's
// output stream, next to the ffmpeg tool running the equivalent filtergraph (xfade + fade + overlay)
// to the null muxer and to melt rendering the same two tracks with a dissolve to its null consumer,
// in one run. The melt rows are skipped where melt is not installed (apt-get install melt).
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kSeconds = 10;
constexpr int kRate = 30;

// Clips are kept in $KW_TEST_MEDIA_CACHE when it is set, so that runs can share them (written aside,
// then renamed into place), else in a folder of this run.
QString mediaDir()
{
    static QTemporaryDir own;
    QString const shared = qEnvironmentVariable("KW_TEST_MEDIA_CACHE");
    if (shared.isEmpty())
        return own.path();
    QDir().mkpath(shared);
    return shared;
}

QString generate(QString const& name, QString const& source)
{
    QString const path = QDir(mediaDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QString const partial = path + QString(".part%1.mp4").arg(QCoreApplication::applicationPid());
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset",
            "veryfast", "-pix_fmt", "yuv420p", partial});
    bool const made = ffmpeg.waitForFinished(900000) && ffmpeg.exitCode() == 0;
    if (!made || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QFileInfo::exists(path) ? path : QString();
    }
    return path;
}

// The picture size of a case: 3840x2160 for the argument 2160, else 1920x1080.
struct Size
{
    int width, height;
};

Size sizeOf(benchmark::State const& state)
{
    return state.range(0) == 2160 ? Size {3840, 2160} : Size {1920, 1080};
}

struct Clips
{
    QString main, pip;
};

// Both clips at the size, made once per size.
Clips const& clipsOf(Size size)
{
    static std::map<int, Clips> made;
    auto found = made.find(size.height);
    if (found != made.end())
        return found->second;
    QString const dimensions = QString("%1x%2").arg(size.width).arg(size.height);
    Clips clips;
    clips.main = generate(QString("composition-bench-main-%1.mp4").arg(size.height),
        QString("testsrc2=size=%1:rate=%2:duration=%3").arg(dimensions).arg(kRate).arg(kSeconds));
    clips.pip = generate(QString("composition-bench-pip-%1.mp4").arg(size.height),
        QString("testsrc=size=%1:rate=%2:duration=%3").arg(dimensions).arg(kRate).arg(kSeconds));
    return made.emplace(size.height, clips).first->second;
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
    Size size;
    bool ready = false;

    explicit Scene(Size size)
        : size(size)
    {
        Clips const& clips = clipsOf(size);
        if (clips.main.isEmpty() || clips.pip.isEmpty())
            return;
        Media::File* main = files.open(clips.main);
        Media::File* upper = files.open(clips.pip);
        if (!waitFor([&] { return main->isOpened && upper->isOpened; }))
            return;
        output.width = size.width;
        output.height = size.height;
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

std::unique_ptr<Scene>& current()
{
    static std::unique_ptr<Scene> instance;
    return instance;
}

// One scene at a time: the one of the size asked for last.
Scene* scene(Size size)
{
    std::unique_ptr<Scene>& instance = current();
    if (!instance || instance->size.height != size.height) {
        instance.reset();
        instance = std::make_unique<Scene>(size);
    }
    return instance.get();
}

// Frames per second of each tool at each size (height), for the closing lines.
std::map<int, std::map<std::string, double>>& rates()
{
    static std::map<int, std::map<std::string, double>> measured;
    return measured;
}

void BM_EngineRender10s(benchmark::State& state)
{
    Size const size = sizeOf(state);
    Scene* const built = scene(size);
    if (!built->ready) {
        state.SkipWithError("the composition did not build");
        return;
    }
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream = built->request.impl;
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
    rates()[size.height]["engine"] = seconds > 0 ? frames / seconds : 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_pass"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

// Runs `program` once per iteration; every run renders the whole 10 s.
void runTool(benchmark::State& state, char const* name, QString const& program, QStringList const& arguments)
{
    long long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess tool;
        tool.start(program, arguments);
        if (!tool.waitForFinished(900000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            state.SkipWithError((program + " failed").toUtf8().constData());
            return;
        }
        seconds += clock.nsecsElapsed() / 1e9;
        frames += kSeconds * kRate;
    }
    rates()[sizeOf(state).height][name] = seconds > 0 ? frames / seconds : 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_FfmpegRender10s(benchmark::State& state)
{
    Size const size = sizeOf(state);
    Clips const& clips = clipsOf(size);
    if (clips.main.isEmpty() || clips.pip.isEmpty()) {
        state.SkipWithError("cannot make the clips");
        return;
    }
    QString const graph = QString("[0:v]split[a][b];"
                                  "[a]trim=0:5.5,setpts=PTS-STARTPTS,fade=t=in:st=0:d=1[a1];"
                                  "[b]trim=4.5:10,setpts=PTS-STARTPTS[a2];"
                                  "[a1][a2]xfade=transition=fade:duration=1:offset=4.5,format=bgra[m];"
                                  "[1:v]scale=%1:%2[p];[m][p]overlay=W-w:0:format=auto,format=bgra[out]")
                              .arg(size.width / 3)
                              .arg(size.height / 3);
    runTool(state, "ffmpeg", "ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-i", clips.main, "-i", clips.pip, "-filter_complex", graph, "-map",
            "[out]", "-f", "null", "-"});
}

// The same two tracks in melt: the main clip in two cuts mixed by a 30-frame dissolve, the first
// brightening in over 30 frames, and the picture-in-picture track composited at a third of the size in
// the upper right corner. Frames are made one at a time without dropping any (real_time=-1): on this
// machine more rendering threads made melt slower.
void BM_MeltRender10s(benchmark::State& state)
{
    if (QStandardPaths::findExecutable("melt").isEmpty()) {
        state.SkipWithError("melt is not installed");
        return;
    }
    Size const size = sizeOf(state);
    Clips const& clips = clipsOf(size);
    if (clips.main.isEmpty() || clips.pip.isEmpty()) {
        state.SkipWithError("cannot make the clips");
        return;
    }
    runTool(state, "melt", "melt",
        {"-quiet", "-profile", size.height == 2160 ? "uhd_2160p_30" : "atsc_1080p_30", clips.main, "in=0", "out=164",
            "-attach-cut", "brightness", "level=0=0;30=1", clips.main, "in=135", "out=299", "-mix", "30", "-mixer",
            "luma", "-track", clips.pip, "in=0", "out=299", "-transition", "composite", "a_track=0", "b_track=1",
            "geometry=66.667%/0%:33.333%x33.333%", "in=0", "out=299", "-consumer", "null", "real_time=-1",
            "terminate_on_pause=1"});
}

// Wall-clock time: all use threads. They alternate so that all meet the same load of the machine; two
// passes of each at 3840x2160, where a pass of melt takes minutes.
void registerRounds()
{
    using Run = void (*)(benchmark::State&);
    std::pair<char const*, Run> const rows[] = {{"BM_EngineRender10s", BM_EngineRender10s},
        {"BM_FfmpegRender10s", BM_FfmpegRender10s}, {"BM_MeltRender10s", BM_MeltRender10s}};
    for (int height : {1080, 1080, 2160, 2160}) {
        for (auto const& [name, run] : rows)
            benchmark::RegisterBenchmark(name, run)
                ->Arg(height)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(height > 1080 ? 2 : 3)
                ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerRounds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The last round of each size, engine against each tool and against real time.
    for (auto const& [height, measured] : rates()) {
        auto const engine = measured.find("engine");
        if (engine == measured.end() || engine->second <= 0)
            continue;
        std::printf(
            "%dp: composition engine %.1f fps (%.2fx real time)", height, engine->second, engine->second / kRate);
        for (char const* tool : {"ffmpeg", "melt"}) {
            auto const found = measured.find(tool);
            if (found != measured.end() && found->second > 0)
                std::printf(", %s %.1f fps (ratio %.2f)", tool, found->second, engine->second / found->second);
        }
        std::printf("\n");
    }
    current().reset();
    benchmark::Shutdown();
    return 0;
}
