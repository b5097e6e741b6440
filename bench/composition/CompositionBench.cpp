// Rendering 10 s of a composition (a main clip cut in two with a dissolve between the parts and a
// fade-in, and a picture-in-picture clip over it) at 1080p30 and at 3840x2160 through the engine's
// output stream, next to the ffmpeg tool running the equivalent filtergraph (xfade + fade + overlay)
// to the null muxer and to melt rendering the same two tracks with a dissolve to its null consumer,
// each tool at a few thread counts, in one run. Rates are steady ones: each side's start-up (process
// start, probing, graph building and the first frames) is measured apart and left out. The melt rows
// are skipped where melt is not installed (apt-get install melt).
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "ToolRate.h"

#include "BenchSupport.h"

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
#include "Types/String.h"
#include "effects/SettingsFactory.h"
#include "transitions/Records.h"
#include "transitions/SettingsFactory.h"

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
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    MediaTest::FileRequester files;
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
        if (!CompositionTest::waitFor([&] { return main->isOpened && upper->isOpened; }, 60000))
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
        dissolve.id = Transition::Crossfade::ID;
        using Sources = Connection::View<Composition::Range, Media::Source<Media::Video>>;
        using Transitions = Connection::View<Composition::Range, Transition::Object>;
        builder.Sources::addConnection(builder.range(&composition, 0, 5500, 16, 0), &first);
        builder.Sources::addConnection(builder.range(&composition, 4500, 10000, 16, 1), &second);
        builder.Transitions::addConnection(builder.range(&composition, 4500, 5500, 16, 0), &dissolve);
        builder.Sources::addConnection(builder.range(&composition, 0, 10000, 32, 0), &pip);
        request.source = &output;
        player.doAdd(&request, false);
        ready = CompositionTest::waitFor([&] { return request.isAvailable && request.impl; }, 60000);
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

// Frames rendered by the short runs that time start-up: a tool's run of the first kLead frames, the
// engine's reading of its first kLead frames. Rates are taken over the frames after them, so that
// process start, probing and graph building count on neither side.
constexpr int kLead = 2;
constexpr int kFrames = kSeconds * kRate;

// Steady frames per second of one row in one round, by size (height), round and row name.
struct Measured
{
    double fps = 0;
    double startup = 0; // seconds until the first kLead frames were out
    int threads = 0;
    double load = 0; // the machine's load average when the row ended
};
std::map<int, std::map<int, std::map<std::string, std::vector<Measured>>>>& rates()
{
    static std::map<int, std::map<int, std::map<std::string, std::vector<Measured>>>> measured;
    return measured;
}

double steadyRate(double whole, double lead)
{
    return whole > lead ? (kFrames - kLead) / (whole - lead) : 0;
}

// The machine's load average over the last minute, shown with each row: other work on the machine
// slows every side.
using BenchSupport::loadAverage;

// The best of a tool's rows in a round (0 when it has none).
Measured best(std::vector<Measured> const& rows)
{
    Measured top;
    for (Measured const& row : rows)
        top = row.fps > top.fps ? row : top;
    return top;
}

void BM_EngineRender10s(benchmark::State& state)
{
    Size const size = sizeOf(state);
    int const round = static_cast<int>(state.range(1));
    Scene* const built = scene(size);
    if (!built->ready) {
        state.SkipWithError("the composition did not build");
        return;
    }
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream = built->request.impl;
    long long frames = 0;
    double whole = 0, lead = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stream->RequestSeek(0, nullptr);
        stream->DoSeek();
        int read = 0;
        while (Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame = stream->Read()) {
            benchmark::DoNotOptimize(frame);
            if (++read == kLead)
                lead += clock.nsecsElapsed() / 1e9;
        }
        whole += clock.nsecsElapsed() / 1e9;
        frames += read;
    }
    double const passes = static_cast<double>(state.iterations());
    Measured ours {steadyRate(whole / passes, lead / passes), lead / passes, 0, loadAverage()};
    auto& row = rates()[size.height][round];
    row["engine"].push_back(ours);
    state.counters["fps"] = ours.fps;
    state.counters["load1"] = ours.load;
    state.counters["frames_per_pass"] = static_cast<double>(frames) / passes;
    // Against the fastest form of each tool in this round.
    for (char const* tool : {"ffmpeg", "melt"}) {
        Measured const top = best(row[tool]);
        if (top.fps > 0)
            state.counters[std::string("vs_") + tool] = ours.fps / top.fps;
    }
}

// Runs the tool over the whole 10 s and, for its start-up, over the first kLead frames; `arguments`
// gives the command for a number of frames.
void runTool(benchmark::State& state, char const* name, QString const& program,
    std::function<QStringList(int frames)> const& arguments)
{
    auto const runs = BenchSupport::timeToolRuns(state, program, arguments, kLead, kFrames, 900000);
    if (!runs)
        return;
    double const whole = runs->whole;
    double const lead = runs->lead;
    double const passes = static_cast<double>(state.iterations());
    int const threads = static_cast<int>(state.range(2));
    Measured const tool {steadyRate(whole / passes, lead / passes), lead / passes, threads, loadAverage()};
    rates()[sizeOf(state).height][static_cast<int>(state.range(1))][name].push_back(tool);
    state.counters["fps"] = tool.fps;
    state.counters["load1"] = tool.load;
    state.counters["startup_s"] = tool.startup;
    state.counters["fps_with_startup"] = kFrames / (whole / passes);
}

// The same picture as the engine's: the overlay is made in YUV and the result converted to BGRA once.
// Threads are the filter graph's (0: ffmpeg's own choice, one per core).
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
                                  "[a1][a2]xfade=transition=fade:duration=1:offset=4.5[m];"
                                  "[1:v]scale=%1:%2[p];[m][p]overlay=W-w:0:format=yuv420,format=bgra[out]")
                              .arg(size.width / 3)
                              .arg(size.height / 3);
    QString const threads = QString::number(state.range(2));
    runTool(state, "ffmpeg", "ffmpeg", [&](int frames) {
        return QStringList {"-hide_banner", "-loglevel", "error", "-nostdin", "-filter_complex_threads", threads, "-i",
            clips.main, "-i", clips.pip, "-filter_complex", graph, "-map", "[out]", "-frames:v",
            QString::number(frames), "-f", "null", "-"};
    });
}

// The same two tracks in melt: the main clip in two cuts mixed by a 30-frame dissolve, the first
// brightening in over 30 frames, and the picture-in-picture track composited at a third of the size in
// the upper right corner, delivered as RGBA like the engine's BGRA. Frames are made without dropping
// any by as many render threads as the row says (real_time=-threads).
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
    QString const realTime = QString("real_time=-%1").arg(state.range(2));
    runTool(state, "melt", "melt", [&](int frames) {
        return QStringList {"-quiet", "-profile", size.height == 2160 ? "uhd_2160p_30" : "atsc_1080p_30", clips.main,
            "in=0", "out=164", "-attach-cut", "brightness", "level=0=0;30=1", clips.main, "in=135", "out=299", "-mix",
            "30", "-mixer", "luma", "-track", clips.pip, "in=0", "out=299", "-transition", "composite", "a_track=0",
            "b_track=1", "geometry=66.667%/0%:33.333%x33.333%", "in=0", "out=299", "-consumer", "null", realTime,
            "mlt_image_format=rgba", QString("out=%1").arg(frames - 1), "terminate_on_pause=1"};
    });
}

// Wall-clock time: all use threads. Each round runs every tool at each of a few thread counts and then
// the engine, so that the engine's ratios are to the fastest form of each tool under the same load of
// the machine; ffmpeg, the closer rival, runs right before the engine. Two rounds at each size.
void registerRounds()
{
    using Run = void (*)(benchmark::State&);
    auto add = [](char const* name, Run run, std::vector<int64_t> const& args, int iterations) {
        std::vector<std::string> names {"height", "round", "threads"};
        names.resize(args.size());
        benchmark::RegisterBenchmark(name, run)
            ->Args(args)
            ->ArgNames(names)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
    };
    int round = 0;
    for (int height : {1080, 1080, 2160, 2160}) {
        ++round;
        for (int threads : {1, 2, 4, 8})
            add("BM_MeltRender10s", BM_MeltRender10s, {height, round, threads}, 1);
        for (int threads : {0, 8, 4, 2})
            add("BM_FfmpegRender10s", BM_FfmpegRender10s, {height, round, threads}, 1);
        add("BM_EngineRender10s", BM_EngineRender10s, {height, round}, height > 1080 ? 2 : 3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerRounds();
    return BenchSupport::runBenchmarks(argc, argv, [&] {
        // Each round: the engine against the fastest form of each tool, steady rates after start-up.
        for (auto const& [height, rounds] : rates()) {
            for (auto const& [round, rows] : rounds) {
                auto const engine = rows.find("engine");
                if (engine == rows.end() || engine->second.empty() || engine->second.front().fps <= 0)
                    continue;
                double const ours = engine->second.front().fps;
                std::printf("%dp round %d (load %.1f): composition engine %.1f fps (%.2fx real time, start-up %.2f s)",
                    height, round, engine->second.front().load, ours, ours / kRate, engine->second.front().startup);
                for (char const* tool : {"ffmpeg", "melt"}) {
                    auto const found = rows.find(tool);
                    Measured const top = found == rows.end() ? Measured {} : best(found->second);
                    if (top.fps > 0)
                        std::printf(", best %s %.1f fps at %d threads (start-up %.2f s, ratio %.2f)", tool, top.fps,
                            top.threads, top.startup, ours / top.fps);
                }
                std::printf("\n");
            }
        }
        current().reset();
    });
}
