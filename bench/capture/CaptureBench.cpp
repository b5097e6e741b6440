// 60 s of a 1920x1080 private screen at 30 frames a second with the system sound, recorded once by
// the recording engine in a child process (capture controller, system sources, H.264 ultrafast
// baseline CRF 14, key frames every 25, no B frames, AAC 256k, Matroska, no cursor) and by the ffmpeg tool
// with the same settings, once with its own choice of encoder threads and once with each of a few fixed counts
// (the argument; 0 is its own choice), so that the engine stands beside the tool's best. Each recorder is
// a child process timed from its start to its end, start-up included, by its own CPU time. The screen
// shows a time-coded moving pattern; one-second tone bursts go into the sound server's null sink at a
// fixed low latency. Counters per recorder:
//   cpu_s        user and system CPU seconds of the recording process
//   peak_mb      its own peak resident memory (read by the kw-peak-rss helper that starts it)
//   frames       frames in the file, of 1,800
//   dropped      frames short of 1,800
//   offset_ms    mean offset of the sound against the picture (positive: the sound comes later)
//   drift_ms_min the offset's slope, in ms per minute
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioQuality.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/XServer.h>

#include "Capture/CaptureController.h"
#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/CaptureSource/CaptureSourceFactory.h"
#include "Capture/EncoderFactory.h"
#include "Capture/FolderProject.h"
#include "MuxerFactory/MuxerFactory.h"
#include "SyncPattern.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

const QSize Screen(1920, 1080);
const int Seconds = 60;
const int Rate = 30;

std::string& self()
{
    static std::string path;
    return path;
}

// The child: records the screen and the monitor input into the folder.
int runDriver(const std::string& monitorUid, const std::string& folder)
{
    int argc = 1;
    char name[] = "capture_bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QDeadlineTimer deadline(10000);
    AudIO::AudioDeviceInfo monitor;
    while (!(monitor = AudIO::AudioDeviceManager::Instance()->FindDeviceByUid(monitorUid)).IsValid()
        && !deadline.hasExpired())
        QThread::msleep(10);
    if (!monitor.IsValid()) {
        std::fprintf(stderr, "no input %s\n", monitorUid.c_str());
        return 1;
    }
    auto general = std::make_shared<CaptureGeneralSettings>();
    auto project = std::make_shared<FolderProject>(ioPath(folder), "mkv");
    CaptureController controller(
        std::make_shared<CaptureGraphBuilderFactory>(general, std::make_shared<MkvMuxerFactory>(),
            std::make_shared<EncoderFactory>(), std::make_shared<CaptureSourceFactory>()));
    CaptureSettings settings;
    settings.video.frameRate = Rate;
    settings.video.codecQuality = 0; // CRF 14
    settings.effects.showCursor = false;
    settings.audio.quality = AudIO::Quality48000Stereo;
    try {
        controller.Initialize(project, settings,
            {Provider(QRect(QPoint(0, 0), Screen)),
                Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0)});
        controller.StartCapture();
        while (controller.GetCaptureDuration() < Seconds * 1000000LL)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        controller.StopCapture();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "recording failed: %s\n", error.what());
        return 1;
    }
    AudIO::AudioDeviceManager::Uninitialize();
    return 0;
}

using Run = BenchSupport::ProcessRun;

void report(benchmark::State& state, const Run& run, const QString& file, const Synthetic::SyncPattern& pattern)
{
    if (!run.ok || !QFileInfo::exists(file)) {
        state.SkipWithError("the recording failed");
        return;
    }
    const Synthetic::SyncMeasurement sync = Synthetic::MeasureSync(file, pattern.bursts());
    if (!sync.error.isEmpty()) {
        state.SkipWithError(sync.error.toStdString().c_str());
        return;
    }
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_mb"] = run.peakMB;
    state.counters["frames"] = sync.frames;
    state.counters["dropped"] = std::max(0, Seconds * Rate - sync.frames);
    state.counters["offset_ms"] = sync.offsetMs;
    state.counters["drift_ms_min"] = sync.driftMsPerSecond * 60;
    state.counters["bursts"] = sync.matched;
}

// One private screen and sound server for both recorders, with the pattern running.
struct Desk
{
    Desk()
    {
        if (!server.isReady() || !Klipwerk::Test::PulseDaemon::isInstalled())
            return;
        Klipwerk::Test::PulseDaemon::Options options;
        options.toneInput = false;
        if (!daemon.start(options))
            return;
        const unsigned long window = server.showWindow(QRect(QPoint(0, 0), Screen), QColor(0, 0, 0));
        server.moveMouse(QPoint(Screen.width() - 1, Screen.height() - 1));
        Synthetic::SyncPattern::Options patternOptions;
        patternOptions.screen = Screen;
        patternOptions.periodMs = 2000;
        patternOptions.burstMs = 1000;
        patternOptions.movingSquare = true;
        pattern = std::make_unique<Synthetic::SyncPattern>(
            server.display(), window, daemon.options().sinkName, patternOptions);
        if (pattern->isReady())
            pattern->start();
        else
            pattern.reset();
    }
    bool isReady() const { return pattern && folder.isValid(); }

    Klipwerk::Test::XServer server {Screen};
    Klipwerk::Test::PulseDaemon daemon;
    std::unique_ptr<Synthetic::SyncPattern> pattern;
    QTemporaryDir folder;
};

Desk& desk()
{
    static Desk shared;
    return shared;
}

void CaptureEngine(benchmark::State& state)
{
    Desk& d = desk();
    if (!d.isReady()) {
        state.SkipWithError("no private X server or sound server");
        return;
    }
    const QString folder = d.folder.path() + "/engine";
    QDir().mkpath(folder);
    Run run;
    for (auto _ : state)
        run = BenchSupport::runMeasured(
            {self(), "--driver", d.daemon.monitorName().toStdString(), folder.toStdString()});
    report(state, run, folder + "/primary.mkv", *d.pattern);
}

void FfmpegTool(benchmark::State& state)
{
    Desk& d = desk();
    if (!d.isReady()) {
        state.SkipWithError("no private X server or sound server");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    const QString file = d.folder.path() + QString("/tool-%1.mkv").arg(threads);
    std::vector<std::string> arguments {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "x11grab", "-draw_mouse", "0",
        "-framerate", std::to_string(Rate), "-video_size", "1920x1080", "-i", d.server.display().toStdString(), "-f",
        "pulse", "-i", d.daemon.monitorName().toStdString(), "-t", std::to_string(Seconds), "-c:v", "libx264",
        "-preset", "ultrafast", "-profile:v", "baseline", "-pix_fmt", "yuv420p", "-crf", "14", "-g", "25", "-bf", "0",
        "-c:a", "aac", "-b:a", "256k"};
    if (threads > 0)
        arguments.insert(arguments.end(), {"-threads", std::to_string(threads)});
    arguments.push_back(file.toStdString());
    Run run;
    for (auto _ : state)
        run = BenchSupport::runMeasured(arguments);
    report(state, run, file, *d.pattern);
}

} // namespace

BENCHMARK(CaptureEngine)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FfmpegTool)->Arg(0)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    self() = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    if (argc == 4 && std::strcmp(argv[1], "--driver") == 0)
        return runDriver(argv[2], argv[3]);
    return BenchSupport::runBenchmarks(argc, argv);
}
