// The film maker's analysis of 5 min of 1080p30 H.264 footage and 3 min of music: import (the media controller
// opens both files, the film-strip controller renders the video's first thumbnail), then the analysis stage runs
// the real scene and beat detection side by side on the task runtime until it reports 100 and has built its
// timeline. Beside it the ffmpeg tool's scene filter (select='gt(scene,0.3)') over the same footage to the null
// muxer, at each of a few thread counts, its fastest counting: the scene pass alone, so no ratio is printed. Both
// wall times include start-up (the tool's process, our controllers). Sides alternate, and each side's best run
// counts.
//
// The footage is made once and kept in $KW_BENCH_CACHE (by default a folder under the temporary directory).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include "gui/FilmMaker/FilmAnalyze.h"
#include "gui/FilmMaker/FilmController.h"
#include "gui/FilmMaker/FilmImport.h"

#include "BeatDetection/Controller.h"
#include "BeatDetection/Object.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Effect/Helper.h"
#include "Film/AudioAddRequest.h"
#include "Film/VideoAddRequest.h"
#include "FilmStrip/Controller.h"
#include "Media/Controller.h"
#include "MediaSource/SourceController.h"
#include "PubSub/Publisher.h"
#include "Task/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "VideoAnalysis/Controller.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/CoreManager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kVideoSeconds = 300;
constexpr int kMusicSeconds = 180;

using BenchSupport::Best;
using BenchSupport::loadAverage;

QString cacheDir()
{
    QByteArray const configured = qgetenv("KW_BENCH_CACHE");
    QString const dir = configured.isEmpty() ? QDir::temp().filePath("klipwerk-bench-cache") : QString(configured);
    QDir().mkpath(dir);
    return dir;
}

// Made under a temporary name and renamed into place, so a run that dies or a run beside it never sees half a file.
QString cached(QString const& name, QStringList const& arguments)
{
    QString const path = QDir(cacheDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QString const partial = path + QString(".part-%1").arg(QCoreApplication::applicationPid());
    QStringList full {"-v", "error", "-y"};
    // The container is named, since the temporary name has no suffix the tool knows.
    full << arguments << "-f" << (QFileInfo(name).suffix() == "wav" ? "wav" : "mp4") << partial;
    QProcess tool;
    tool.start("ffmpeg", full);
    if (!tool.waitForFinished(1800000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        QFile::remove(partial);
        return {};
    }
    // rename(2) replaces a file another run put in place meanwhile whole; QFile::rename would copy over it.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        if (!QFileInfo::exists(path))
            return {};
    }
    return path;
}

struct Material
{
    QString video;
    QString music;
};

// A moving test picture whose colours jump every 5 s (a cut), no audio; and clicks over a chord for the music.
Material const& material()
{
    static Material const made {
        cached(QString("film-bench-%1s-1080p30.mp4").arg(kVideoSeconds),
            {"-f", "lavfi", "-i", QString("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kVideoSeconds), "-vf",
                "hue=H=2.1*floor(t/5),format=yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20"}),
        cached(QString("film-bench-%1s-music.wav").arg(kMusicSeconds),
            {"-f", "lavfi", "-i",
                QString("aevalsrc='0.2*sin(2*PI*220*t)+0.2*sin(2*PI*277*t)+if(lt(mod(t\\,0.5)\\,0.01)\\,"
                        "0.6*sin(2*PI*1000*t)\\,0)|0.2*sin(2*PI*330*t)+if(lt(mod(t\\,0.5)\\,0.01)\\,"
                        "0.6*sin(2*PI*1000*t)\\,0)':s=44100:d=%1")
                    .arg(kMusicSeconds),
                "-c:a", "pcm_s16le"}),
    };
    return made;
}

class Pages : public PubSub::Publisher<Film::VideoAddRequest, Film::AudioAddRequest>
{
public:
    Pages()
        : PubSub::Agent("FilmBench::Pages")
    { }
};

// Everything the analysis needs, in the wizard's order.
struct Rig
{
    Connection::Synchronizer links;
    Task::Controller tasks;
    Core::ExecutorFactory factory;
    Media::Controller media {&factory, &factory, &factory};
    Effect::Helper effectHelper;
    Media::SourceController sources;
    FilmStrip::Controller strips;
    VideoAnalysis::Controller scenes;
    BeatDetection::Controller beats;
    Film::Controller controller;
    FilmImport import {controller.film()};
    FilmAnalyze analyze {import.imported(), controller.film()};
};

void BM_Ours(benchmark::State& state)
{
    if (material().video.isEmpty() || material().music.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Best& best = BenchSupport::bests()["ours"];
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto rig = std::make_unique<Rig>();
        rig->controller.setRoot(rig->analyze.analyzed());
        QEventLoop loop;
        bool done = false;
        QObject::connect(&rig->analyze, &FilmAnalyze::progressChanged, &loop, [&](int progress) {
            if (progress == 100 && !rig->analyze.analyzed()->clips.empty()) {
                done = true;
                loop.quit();
            }
        });
        QTimer::singleShot(1800000, &loop, &QEventLoop::quit);
        Pages pages;
        Types::String const video(material().video), music(material().music);
        pages.publish(Film::VideoAddRequest(rig->import.imported(), &video));
        pages.publish(Film::AudioAddRequest(rig->import.imported(), &music));
        loop.exec();
        double const seconds = clock.nsecsElapsed() / 1e9;
        Timeline::Object const* analyzed = rig->analyze.analyzed();
        std::size_t const scenes = analyzed->clipsAt(TrackTypes::MainVideo).size();
        std::size_t beats = 0;
        for (Timeline::Clip const* clip : analyzed->clipsAt(TrackTypes::Music))
            beats += clip->rhythm ? clip->rhythm->beats.size() : 0;
        if (!done || scenes < std::size_t(kVideoSeconds / 5) || beats == 0) {
            state.SkipWithError("the analysis did not finish with scenes and beats");
            return;
        }
        rig.reset();
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        best.offer(seconds, QString("%1 scenes, %2 beats").arg(scenes).arg(beats));
    }
    state.counters["wall_s"] = best.seconds;
}

double runTool(int threads)
{
    return BenchSupport::timedRun("ffmpeg",
        {"-v", "error", "-nostdin", "-threads", QString::number(threads), "-i", material().video, "-an", "-vf",
            "select='gt(scene,0.3)'", "-f", "null", "-"});
}

// Decoder threads: 0 lets the tool choose; the others are fixed counts. Later passes run only the fastest.
void BM_Tool(benchmark::State& state)
{
    if (material().video.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    Best& best = BenchSupport::bests()["tool"];
    static int fastest = -1;
    std::vector<int> counts {0, 2, 4, 8, 15};
    if (fastest >= 0)
        counts = {fastest};
    for (auto _ : state) {
        double bestHere = 1e300;
        for (int threads : counts) {
            double const seconds = runTool(threads);
            if (seconds < 0) {
                state.SkipWithError("the tool failed");
                return;
            }
            if (seconds < bestHere) {
                bestHere = seconds;
                fastest = threads;
            }
            best.offer(seconds, QString("-threads %1").arg(threads));
        }
    }
    state.counters["wall_s"] = best.seconds;
}

// Two passes under names of their own, so that a filter such as ^BM_Ours$ runs one side once.
void registerPasses()
{
    for (char const* pass : {"", "_again"}) {
        benchmark::RegisterBenchmark((std::string("BM_Tool") + pass).c_str(), BM_Tool)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_Ours") + pass).c_str(), BM_Ours)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
    }
}

void printSummary()
{
    BenchSupport::printSideBySide(
        QString("film analysis of %1 s of 1080p30 H.264 and %2 s of music").arg(kVideoSeconds).arg(kMusicSeconds),
        "the tool runs the scene pass over the video alone; the beat pass over the music, the import and the "
        "timeline it builds have no counterpart");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir settings;
    Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(settings.filePath("s.ini")));
    Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager());
    registerPasses();
    return BenchSupport::runBenchmarks(argc, argv, printSummary);
}
