// 60 s of 1080p30 H.264 + AAC through the whole export road with the H.264 preset, next to the ffmpeg
// tool transcoding the same file with the same encoder settings.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <mediahub/ExportServices.h>

#include "Export/PresetProvider.h"
#include "Export/Transcoder.h"
#include "ExportTestSupport.h"

namespace {

QTemporaryDir* workDir = nullptr;
QString sourcePath;
double oursSeconds = 0;
double toolSeconds = 0;
long long videoBitrate = 0;

const char* const presetName = "MP4 H.264 / AAC";
// Encoder threads of both runs (KW_EXPORT_THREADS; else the export's own default).
int threads = 0;

// The shipped presets, with the encoder threads of this run.
QString presetFolder()
{
    const QString folder = workDir->filePath("resources");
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

bool makeSource()
{
    sourcePath = QDir::temp().filePath("klipwerk-export-bench-1080p30-60s.mp4");
    if (QFile::exists(sourcePath))
        return true;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=1920x1080:r=30:d=60", "-f",
            "lavfi", "-i", "sine=f=440:r=48000:d=60", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "8M",
            "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", "-shortest", sourcePath + ".part.mp4"});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0
        && QFile::rename(sourcePath + ".part.mp4", sourcePath);
}

long peakKilobytes(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

void BM_ExportRoad(benchmark::State& state)
{
    for (auto _ : state) {
        Export::PresetProvider provider;
        bool found = false;
        for (const std::string& tag : provider.tags()) {
            provider.selectTag(tag);
            for (int row = 0; row < provider.model()->rowCount() && !found; ++row) {
                if (provider.model()->item(row)->data(Export::PresetProvider::IdRole).toString() == presetName) {
                    provider.selectPreset(row);
                    found = true;
                }
            }
            if (found)
                break;
        }
        ExportTest::CompositionOwner owner;
        owner.video.width = 1920;
        owner.video.height = 1080;
        owner.video.frameRateN = 30;
        owner.video.frameRateD = 1;
        owner.audio.sampleRate = 48000;
        ExportTest::FakeStreamProvider streams(sourcePath);
        videoBitrate = provider.bitrate(&owner.video).upper;
        Export::Transcoder job;
        QSignalSpy stopped(&job, &Export::Transcoder::stopped);
        QSignalSpy failed(&job, &Export::Transcoder::failed);
        QString error;
        const auto started = std::chrono::steady_clock::now();
        if (!found || !job.initialize({&owner.composition, workDir->filePath("ours.mp4"), &provider}, error)) {
            state.SkipWithError("cannot start the export");
            return;
        }
        stopped.wait(600000);
        oursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!failed.isEmpty())
            state.SkipWithError("the export failed");
    }
    state.counters["peak_MB"] = double(peakKilobytes(RUSAGE_SELF)) / 1024.0;
}

void BM_FfmpegTool(benchmark::State& state)
{
    const QString rate = QString::number(videoBitrate);
    for (auto _ : state) {
        QProcess ffmpeg;
        const auto started = std::chrono::steady_clock::now();
        ffmpeg.start("ffmpeg",
            {"-hide_banner", "-loglevel", "error", "-y", "-i", sourcePath, "-c:v", "libx264", "-preset", "veryfast",
                "-profile:v", "high", "-pix_fmt", "yuv420p", "-threads", QString::number(threads), "-b:v", rate,
                "-minrate", rate, "-maxrate", rate, "-bufsize", rate, "-c:a", "aac", "-b:a", "192000", "-ar", "48000",
                "-ac", "2", "-movflags", "+faststart", workDir->filePath("tool.mp4")});
        if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        toolSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["peak_MB"] = double(peakKilobytes(RUSAGE_CHILDREN)) / 1024.0;
}

} // namespace

BENCHMARK(BM_ExportRoad)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FfmpegTool)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    threads = qEnvironmentVariableIntValue("KW_EXPORT_THREADS");
    if (threads <= 0)
        threads = Vorlix::Core::DefaultEncoderThreads();
    qputenv("KLIPWERK_RESOURCES", presetFolder().toUtf8());
    Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(dir.filePath("settings.ini")));
    if (!makeSource()) {
        std::fprintf(stderr, "cannot make the source clip\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (oursSeconds > 0 && toolSeconds > 0)
        std::printf("threads %d: export road %.2f s, ffmpeg tool %.2f s, speed ratio (tool time / ours) %.2f\n",
            threads, oursSeconds, toolSeconds, toolSeconds / oursSeconds);
    return 0;
}
