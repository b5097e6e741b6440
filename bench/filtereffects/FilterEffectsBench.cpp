// 1080p frames through the filter effects the player runs live (sharpen, blur, the tape look, the
// brush strokes), and in the same run the ffmpeg tool running each effect's own chain on the same
// file to the null muxer: its time less that of decoding alone is the chain's. Ours includes the
// plain-code parts (the tape's noise and band, the brush's uneven strokes); the tool runs the chain
// alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>

#include "CatalogueEffects.h"
#include "ClipEffects.h"
#include "EffectFrames.h"

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

constexpr int kFrames = 50; // 2 s at 25 fps
constexpr int kKept = 10; // decoded frames kept in memory and cycled

const std::string& clip()
{
    static const std::string path = [] {
        const char* cache = std::getenv("KW_TEST_MEDIA_CACHE");
        const std::filesystem::path dir = cache ? std::filesystem::path(cache) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "bench-filter-1080p-2s.mp4").string();
        if (!std::filesystem::exists(file)) {
            const std::string partial = file + ".part" + std::to_string(::getpid()) + ".mp4";
            const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
                                        "testsrc2=size=1920x1080:rate=25:duration=2 -c:v libx264 -preset veryfast "
                                        "-pix_fmt yuv420p '"
                + partial + "'";
            if (std::system(command.c_str()) != 0 || std::rename(partial.c_str(), file.c_str()) != 0)
                return std::string();
        }
        return file;
    }();
    return path;
}

const std::vector<RefPtr<IDataVideo>>& frames()
{
    static const std::vector<RefPtr<IDataVideo>> decoded = [] {
        std::vector<RefPtr<IDataVideo>> result;
        if (clip().empty())
            return result;
        RefPtr<IStreamReader> reader = OpenMediaFile(clip());
        RefPtr<IStreamVideo> stream
            = Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
        while (static_cast<int>(result.size()) < kKept) {
            RefPtr<IDataVideo> frame = stream->Read();
            if (!frame)
                break;
            ClipPixels::toBgra(frame);
            result.push_back(frame);
        }
        return result;
    }();
    return decoded;
}

std::shared_ptr<Settings> sharpen()
{
    auto s = std::make_shared<SettingsEffectSharpen>();
    s->SetLevel(1.0);
    return s;
}

std::shared_ptr<Settings> blur()
{
    auto s = std::make_shared<SettingsEffectBlurGaussian>();
    s->SetScale(0.02);
    return s;
}

// The catalogue's preset.
std::shared_ptr<Settings> tape()
{
    auto s = std::make_shared<SettingsEffectVHS>();
    s->SetParams(0.2, 0.05, 1.0, 0.5);
    return s;
}

std::shared_ptr<Settings> brush(int type)
{
    auto s = std::make_shared<SettingsEffectColorBrush>();
    s->SetType(type);
    return s;
}

RefPtr<IEffectVideo> effectOf(const Settings& settings)
{
    RefPtr<IEffectVideo> effect = CatalogueEffects::createFilterEffect(settings.GetClassId());
    effect->SetSettings(settings);
    return effect;
}

void BM_Ours(benchmark::State& state, std::shared_ptr<Settings> settings)
{
    const auto& input = frames();
    if (input.empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    RefPtr<IEffectVideo> effect = effectOf(*settings);
    double seconds = 0;
    long long done = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kFrames; ++i) {
            RefPtr<IDataVideo> frame = input[static_cast<std::size_t>(i % input.size())];
            effect->Process(frame);
            benchmark::DoNotOptimize(frame);
        }
        seconds += clock.nsecsElapsed() / 1e9;
        done += kFrames;
    }
    state.counters["fps"] = done / seconds;
}

double runTool(const std::string& filters, const QString& threads)
{
    QElapsedTimer clock;
    clock.start();
    QProcess tool;
    tool.start("ffmpeg",
        {"-hide_banner", "-loglevel", "error", "-nostdin", "-filter_threads", threads, "-i",
            QString::fromStdString(clip()), "-an", "-vf", QString::fromStdString(filters), "-f", "null", "-"});
    if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// threads 0: the tool's own choice (every processor); chainThreads: as many as the media layer's chains.
void BM_Tool(benchmark::State& state, std::shared_ptr<Settings> settings, int threads)
{
    if (clip().empty()) {
        state.SkipWithError("cannot make the clip");
        return;
    }
    RefPtr<IEffectVideo> effect = effectOf(*settings);
    const std::string chain = dynamic_cast<const ChainEffect&>(*effect).chainFor(1920, 1080);
    const QString count = QString::number(threads);
    double with = 0;
    double without = 0;
    for (auto _ : state) {
        const double a = runTool("format=bgra," + chain + ",format=bgra", count);
        const double b = runTool("format=bgra", count);
        if (a < 0 || b < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        with += a;
        without += b;
    }
    state.counters["fps"] = with > without ? kFrames * static_cast<double>(state.iterations()) / (with - without) : 0;
}

} // namespace

BENCHMARK_CAPTURE(BM_Ours, Sharpen, sharpen())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tool, Sharpen, sharpen(), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Tool, Sharpen_chainThreads, sharpen(), chainThreads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Ours, Blur, blur())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tool, Blur, blur(), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Tool, Blur_chainThreads, blur(), chainThreads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Ours, TapeLook, tape())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tool, TapeLook, tape(), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Tool, TapeLook_chainThreads, tape(), chainThreads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Ours, BrushSketch, brush(0))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tool, BrushSketch, brush(0), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Tool, BrushSketch_chainThreads, brush(0), chainThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Ours, BrushUnderpainting, brush(1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tool, BrushUnderpainting, brush(1), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Tool, BrushUnderpainting_chainThreads, brush(1), chainThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
