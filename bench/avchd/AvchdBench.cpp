// Reading a camcorder recording: 60 s of 1440x1080 interlaced H.264 with AC-3 in 192-byte transport packets,
// opened through the plug-in's reader and its video decoded and deinterlaced to the end; beside it the ffmpeg
// tool decoding the same file through the same yadif chain to the null muxer (video only), at each of a few
// thread counts for its decoder and filters, its fastest counting. Our time includes opening and probing the
// file as the tool's includes its start-up. Sides alternate; the best of two runs counts.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "BenchSupport.h"

#include <MediaFileReader.h>
#include <mediahub/CoreManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kSeconds = 60;

struct Material
{
    QTemporaryDir dir;
    QString path;
};

// Made like the tests' recording: 50 fields a second woven into 25 top-field-first frames.
const Material& material()
{
    static Material* made = [] {
        auto* m = new Material;
        const QString path = m->dir.filePath("00001.MTS");
        QProcess tool;
        tool.start("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i",
                QString("testsrc2=size=1440x1080:rate=50:duration=%1").arg(kSeconds), "-f", "lavfi", "-i",
                QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(kSeconds), "-vf",
                "tinterlace=mode=interleave_top,setfield=tff", "-c:v", "libx264", "-preset", "veryfast", "-b:v", "15M",
                "-x264-params", "interlaced=1:tff=1", "-pix_fmt", "yuv420p", "-c:a", "ac3", "-b:a", "256k", "-f",
                "mpegts", "-mpegts_m2ts_mode", "1", path});
        if (tool.waitForFinished(1800000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
            m->path = path;
        return m;
    }();
    return *made;
}

void BM_Ours(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    using namespace Vorlix::CaptuRE;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const AVCHD::TaskStateFlag running {AVCHD::TaskState::Running};
        Vorlix::RefPtr<IStreamProviderSplitter<Vorlix::Proc::IStreamVideo>> video;
        if (!AVCHD::GetStreams(Vorlix::ioPath(material().path.toStdString()), nullptr, &video, nullptr, running)
            || !video) {
            state.SkipWithError("the reader found no video");
            return;
        }
        const Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> stream = video->GetStream("bench", nullptr);
        long frames = 0;
        while (stream->Read())
            ++frames;
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (frames < kSeconds * 25) {
            state.SkipWithError("the reader ended early");
            return;
        }
        BenchSupport::bests()["ours"].offer(seconds, QString("%1 frames").arg(frames));
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["fps"] = frames / seconds;
    }
}

void BM_Tool(benchmark::State& state)
{
    if (material().path.isEmpty()) {
        state.SkipWithError("no material");
        return;
    }
    for (auto _ : state) {
        for (const int threads : {0, 2, 4, 8, 15}) {
            const QString count = QString::number(threads);
            const double seconds = BenchSupport::timedRun("ffmpeg",
                {"-v", "error", "-nostdin", "-threads", count, "-filter_threads", count, "-i", material().path, "-an",
                    "-vf", "yadif=mode=0:parity=auto:deint=1", "-f", "null", "-"});
            if (seconds < 0) {
                state.SkipWithError("the tool failed");
                return;
            }
            BenchSupport::bests()["tool"].offer(seconds, "ffmpeg -vf yadif, threads " + count);
            state.counters["fps"] = kSeconds * 25 / BenchSupport::bests()["tool"].seconds;
        }
    }
}

BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Tool)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Ours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager());
    return BenchSupport::runBenchmarks(argc, argv,
        [&] { BenchSupport::printSideBySide(QString("decoding and deinterlacing %1 s of 1080i").arg(kSeconds)); });
}
