// Exporting 60 s of a 1080p30 timeline to H.264 + AAC with the shipped H.264 preset: two tracks (a
// main clip cut in two with a one-second dissolve between the parts and a fade-in of picture and
// sound, and a picture-in-picture clip over it) through the editor's composition engine and export
// job, next to the ffmpeg tool rendering the same graph (fade + xfade + overlay, afade) to the same
// encoder settings. Each side runs as a process of its own, timed from its start to its end (start-up
// and probing count on both sides), and its peak memory is the high-water mark of that process alone
// (read by the kw-peak-rss helper that starts it). ffmpeg runs at a few filter thread counts; the encoder
// threads are the same on both sides (KW_EXPORT_THREADS; else the export's own default).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/ExportServices.h>

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Animation/Item.h"
#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "Export/PresetProvider.h"
#include "Export/Transcoder.h"
#include "ExportTestSupport.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/Records.h"
#include "transitions/SettingsFactory.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRate = 30;
constexpr int kSeconds = 60;
// The cut: the first part ends and the second begins around here, overlapping by a second.
constexpr long long kCutMs = 30000;
constexpr long long kDissolveMs = 1000;
constexpr long long kFadeMs = 1000;

const char* const presetName = "MP4 H.264 / AAC";
const char* const childFlag = "--export-child=";

QString mainClip, pipClip;

// Encoder threads of both sides.
int threads = 0;

// Clips are kept in $KW_TEST_MEDIA_CACHE when it is set (written aside, then renamed into place),
// else in the temporary folder.
QString generate(const QString& name, const QStringList& inputs)
{
    QString folder = qEnvironmentVariable("KW_TEST_MEDIA_CACHE");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    if (QFile::exists(path))
        return path;
    const QString partial = path + QString(".part%1.mp4").arg(QCoreApplication::applicationPid());
    QProcess ffmpeg;
    QStringList arguments {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    arguments << inputs
              << QStringList {"-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M", "-pix_fmt", "yuv420p", "-c:a",
                     "aac", "-b:a", "192k", "-shortest", partial};
    ffmpeg.start("ffmpeg", arguments);
    const bool made = ffmpeg.waitForFinished(900000) && ffmpeg.exitCode() == 0;
    if (!made || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QFile::exists(path) ? path : QString();
    }
    return path;
}

bool makeClips()
{
    const QString size = QString("s=%1x%2:r=%3:d=%4").arg(kWidth).arg(kHeight).arg(kRate).arg(kSeconds);
    const QString tone = QString("sine=f=440:r=48000:d=%1").arg(kSeconds);
    mainClip = generate(
        "export-bench-main-1080p30-60s.mp4", {"-f", "lavfi", "-i", "testsrc2=" + size, "-f", "lavfi", "-i", tone});
    pipClip = generate("export-bench-pip-1080p30-60s.mp4",
        {"-f", "lavfi", "-i", "testsrc=" + size, "-f", "lavfi", "-i",
            QString("sine=f=660:r=48000:d=%1").arg(kSeconds)});
    return !mainClip.isEmpty() && !pipClip.isEmpty();
}

// The shipped presets, with the encoder threads of this run.
QString presetFolder(const QString& parent)
{
    const QString folder = QDir(parent).filePath("resources");
    QDir().mkpath(folder);
    QFile::copy(
        QString(KW_PRESET_DIR) + "/PresetsOrder-utf8-klipwerk.json", folder + "/PresetsOrder-utf8-klipwerk.json");
    QFile shipped(QString(KW_PRESET_DIR) + "/Presets-utf8-klipwerk.json");
    shipped.open(QIODevice::ReadOnly);
    QJsonObject presets = QJsonDocument::fromJson(shipped.readAll()).object();
    QJsonArray list = presets["presets"].toArray();
    for (QJsonValueRef entry : list) {
        QJsonObject preset = entry.toObject();
        QJsonArray streams = preset["streams"].toArray();
        for (QJsonValueRef stream : streams) {
            QJsonObject object = stream.toObject();
            if (object.contains("video_codec")) {
                QJsonObject codec = object["video_codec"].toObject();
                codec["threads"] = threads;
                object["video_codec"] = codec;
            }
            stream = object;
        }
        preset["streams"] = streams;
        entry = preset;
    }
    presets["presets"] = list;
    QFile file(folder + "/Presets-utf8-klipwerk.json");
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(presets).toJson());
    return folder;
}

bool choosePreset(Export::PresetProvider& provider)
{
    for (const std::string& tag : provider.tags()) {
        provider.selectTag(tag);
        for (int row = 0; row < provider.model()->rowCount(); ++row) {
            if (provider.model()->item(row)->data(Export::PresetProvider::IdRole).toString() == presetName) {
                provider.selectPreset(row);
                return true;
            }
        }
    }
    return false;
}

// Serves the event loop until `condition` holds, sleeping between looks as the application's loop
// does (a loop of processEvents calls would spin a processor the whole time).
bool serveUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    look.start(2);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// The editor's controllers in the application's start-up order, and the timeline on them.
struct Timeline : CompositionTest::ExportControllers
{
    MediaTest::FileRequester files;
    Media::Video settings;
    Media::Audio sound;
    Media::Source<Media::Video> first, second, pip;
    Media::Source<Media::Audio> tone;
    Animation::TransformationEnvelope move;
    Transition::Object dissolve;
    CompositionTest::ClipTimeline timeline;
    Composition::Object* composition = nullptr;

    bool build()
    {
        Media::File* main = files.open(mainClip);
        Media::File* upper = files.open(pipClip);
        if (!serveUntil([&] { return !main->isOpening && !upper->isOpening; }, 120000) || !main->isOpened
            || !upper->isOpened || main->videoTracks.empty() || main->audioTracks.empty() || upper->videoTracks.empty())
            return false;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.frameRateN = kRate;
        settings.frameRateD = 1;
        sound.sampleRate = 48000;
        sound.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
        sound.sampleFormat = Vorlix::Conf::SampleFormatS16;
        const long long length = kSeconds * 1000LL;
        const long long firstEnd = kCutMs + kDissolveMs / 2;
        const long long secondStart = kCutMs - kDissolveMs / 2;
        composition = timeline.compose(&settings, &sound);
        timeline.setLength(composition, length);
        // The main track: two parts of the main clip overlapping for the dissolve; the first fades in.
        first.source = second.source = main->videoTracks.front();
        first.sourceDuration = second.sourceDuration = main->length;
        first.from = 0;
        first.to = firstEnd;
        first.fadeIn = kFadeMs;
        second.from = secondStart;
        second.to = length;
        timeline.link(timeline.range(composition, 0, firstEnd, 16, 0), &first);
        timeline.link(timeline.range(composition, secondStart, length, 16, 1), &second);
        dissolve.id = Transition::Crossfade::ID;
        timeline.link(timeline.range(composition, secondStart, firstEnd, 16, 0), &dissolve);
        // The upper track: the second clip at a third of the size in the upper right corner.
        pip.source = upper->videoTracks.front();
        pip.sourceDuration = upper->length;
        pip.from = 0;
        pip.to = length;
        move.defaultValue.matrix.m11 = 1.0 / 3;
        move.defaultValue.matrix.m22 = 1.0 / 3;
        move.defaultValue.matrix.m31 = 2.0 / 3;
        pip.moveEnvelope = &move;
        timeline.link(timeline.range(composition, 0, length, 32, 0), &pip);
        // The main clip's sound, fading in with the picture.
        tone.source = main->audioTracks.front();
        tone.sourceDuration = main->length;
        tone.from = 0;
        tone.to = length;
        tone.fadeIn = kFadeMs;
        timeline.link(timeline.range(composition, 0, length, 64, 0), &tone);
        return true;
    }
};

// The export of the child process: 0 when the file was written.
int exportChild(const QString& output)
{
    Timeline timeline;
    if (!timeline.build()) {
        std::fprintf(stderr, "cannot build the timeline\n");
        return 2;
    }
    Export::PresetProvider provider;
    if (!choosePreset(provider)) {
        std::fprintf(stderr, "no preset %s\n", presetName);
        return 2;
    }
    bool stopped = false, failed = false;
    {
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::failed, [&](Vorlix::Proc::ProcessingError error) {
            std::fprintf(stderr, "the export failed: %s\n", error.what());
            failed = true;
        });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { stopped = true; });
        QString error;
        if (!job.initialize({timeline.composition, output, &provider}, error)) {
            std::fprintf(stderr, "cannot start the export: %s\n", qPrintable(error));
            return 2;
        }
        if (!serveUntil([&] { return stopped; }, 1800000))
            return 3;
    }
    return failed ? 1 : 0;
}

// The bitrate the preset gives the timeline's picture, for ffmpeg.
long long presetBitrate()
{
    Export::PresetProvider provider;
    if (!choosePreset(provider))
        return 0;
    Media::Video video;
    video.width = kWidth;
    video.height = kHeight;
    video.frameRateN = kRate;
    video.frameRateD = 1;
    video.forExport = true;
    return provider.bitrate(&video).upper;
}

using Outcome = BenchSupport::ProcessRun;

// Runs a program to its end in a process of its own: its wall time and its own peak memory.
Outcome runProcess(const QString& program, const QStringList& arguments)
{
    std::vector<std::string> command {program.toStdString()};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    return BenchSupport::runMeasured(command);
}

QTemporaryDir* workDir = nullptr;
QString self;
long long videoBitrate = 0;

// The duration of a written file's video, for a check that both sides wrote the whole timeline.
double videoSeconds(const QString& path)
{
    const QJsonObject video = ExportTest::streamOf(ExportTest::probe(path), "video");
    return video["duration"].toString().toDouble();
}

// Results by round: ffmpeg's rows and ours.
struct Row
{
    Outcome outcome;
    int filterThreads = 0;
};
std::map<int, std::vector<Row>> ffmpegRows;
std::map<int, Outcome> ourRows;

void report(benchmark::State& state, const Outcome& outcome, const QString& output)
{
    state.SetIterationTime(outcome.seconds);
    state.counters["peak_MB"] = outcome.peakMB;
    state.counters["cpu_s"] = outcome.cpuSeconds;
    state.counters["load1"] = outcome.load;
    state.counters["video_s"] = videoSeconds(output);
}

void BM_FfmpegExport(benchmark::State& state)
{
    const int round = static_cast<int>(state.range(0));
    const int filterThreads = static_cast<int>(state.range(1));
    const double cut = kCutMs / 1000.0, half = kDissolveMs / 2000.0, fade = kFadeMs / 1000.0;
    const QString graph = QString("[0:v]split[a][b];"
                                  "[a]trim=0:%1,setpts=PTS-STARTPTS,fade=t=in:st=0:d=%3[a1];"
                                  "[b]trim=%2:%4,setpts=PTS-STARTPTS[a2];"
                                  "[a1][a2]xfade=transition=fade:duration=%5:offset=%2[m];"
                                  "[1:v]scale=%6:%7[p];[m][p]overlay=W-w:0:format=yuv420[v];"
                                  "[0:a]afade=t=in:st=0:d=%3[s]")
                              .arg(cut + half)
                              .arg(cut - half)
                              .arg(fade)
                              .arg(kSeconds)
                              .arg(2 * half)
                              .arg(kWidth / 3)
                              .arg(kHeight / 3);
    const QString rate = QString::number(videoBitrate);
    const QString output = workDir->filePath(QString("ffmpeg-%1-%2.mp4").arg(round).arg(filterThreads));
    for (auto _ : state) {
        const Outcome outcome = runProcess("ffmpeg",
            {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-filter_complex_threads",
                QString::number(filterThreads), "-i", mainClip, "-i", pipClip, "-filter_complex", graph, "-map", "[v]",
                "-map", "[s]", "-c:v", "libx264", "-preset", "veryfast", "-profile:v", "high", "-pix_fmt", "yuv420p",
                "-threads", QString::number(threads), "-b:v", rate, "-minrate", rate, "-maxrate", rate, "-bufsize",
                rate, "-c:a", "aac", "-b:a", "192000", "-ar", "48000", "-ac", "2", "-movflags", "+faststart", output});
        if (!outcome.ok) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        report(state, outcome, output);
        ffmpegRows[round].push_back({outcome, filterThreads});
    }
}

// The fastest of ffmpeg's rows of a round.
Row fastest(int round)
{
    Row best;
    for (const Row& row : ffmpegRows[round])
        best = !best.outcome.ok || row.outcome.seconds < best.outcome.seconds ? row : best;
    return best;
}

void BM_TimelineExport(benchmark::State& state)
{
    const int round = static_cast<int>(state.range(0));
    const QString output = workDir->filePath(QString("ours-%1.mp4").arg(round));
    for (auto _ : state) {
        const Outcome outcome = runProcess(self, {childFlag + output});
        if (!outcome.ok) {
            state.SkipWithError("the export failed");
            return;
        }
        report(state, outcome, output);
        ourRows[round] = outcome;
        const Row best = fastest(round);
        if (best.outcome.ok) {
            state.counters["vs_ffmpeg"] = best.outcome.seconds / outcome.seconds;
            state.counters["peak_vs_ffmpeg"] = outcome.peakMB / best.outcome.peakMB;
        }
    }
}

void registerRounds()
{
    for (int round : {1, 2}) {
        for (int filterThreads : {0, 8, 4})
            benchmark::RegisterBenchmark("BM_FfmpegExport", BM_FfmpegExport)
                ->Args({round, filterThreads})
                ->ArgNames({"round", "filter_threads"})
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->UseManualTime();
        benchmark::RegisterBenchmark("BM_TimelineExport", BM_TimelineExport)
            ->Args({round})
            ->ArgNames({"round"})
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseManualTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    threads = qEnvironmentVariableIntValue("KW_EXPORT_THREADS");
    if (threads <= 0)
        threads = Vorlix::Core::DefaultEncoderThreads();
    QString child;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], childFlag, std::strlen(childFlag)) == 0)
            child = QString::fromLocal8Bit(argv[i] + std::strlen(childFlag));
    }
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    qputenv("KLIPWERK_RESOURCES", presetFolder(dir.path()).toUtf8());
    Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(dir.filePath("settings.ini")));
    if (!makeClips()) {
        std::fprintf(stderr, "cannot make the source clips\n");
        return 1;
    }
    if (!child.isEmpty())
        return exportChild(child);

    self = QCoreApplication::applicationFilePath();
    videoBitrate = presetBitrate();
    registerRounds();
    return BenchSupport::runBenchmarks(argc, argv, [&] {
        for (const auto& [round, ours] : ourRows) {
            const Row best = fastest(round);
            if (!best.outcome.ok)
                continue;
            std::printf(
                "round %d (load %.1f), encoder threads %d: timeline export %.2f s (cpu %.1f s), peak %.0f MB; "
                "fastest ffmpeg (filter threads %d) %.2f s (cpu %.1f s), peak %.0f MB; speed ratio (ffmpeg time "
                "/ ours) %.2f, peak ratio (ours / ffmpeg) %.2f\n",
                round, ours.load, threads, ours.seconds, ours.cpuSeconds, ours.peakMB, best.filterThreads,
                best.outcome.seconds, best.outcome.cpuSeconds, best.outcome.peakMB, best.outcome.seconds / ours.seconds,
                ours.peakMB / best.outcome.peakMB);
        }
        // Every side at its best round, so that each form of ffmpeg and the export are sampled as often.
        Outcome oursBest;
        for (const auto& [round, ours] : ourRows)
            oursBest = !oursBest.ok || ours.seconds < oursBest.seconds ? ours : oursBest;
        Row toolBest;
        for (const auto& [round, rows] : ffmpegRows) {
            for (const Row& row : rows)
                toolBest = !toolBest.outcome.ok || row.outcome.seconds < toolBest.outcome.seconds ? row : toolBest;
        }
        if (oursBest.ok && toolBest.outcome.ok)
            std::printf(
                "best of the rounds: timeline export %.2f s (load %.1f), ffmpeg (filter threads %d) %.2f s (load "
                "%.1f); speed ratio %.2f\n",
                oursBest.seconds, oursBest.load, toolBest.filterThreads, toolBest.outcome.seconds,
                toolBest.outcome.load, toolBest.outcome.seconds / oursBest.seconds);
    });
}
