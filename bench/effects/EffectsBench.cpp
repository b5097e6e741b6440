// 1080p30 frames through the catalogue's video effects that preview and export run most, and next
// to each the ffmpeg tool running the very chain our effect runs on the same picture to the null
// muxer. Ours: premultiplied BGRA frames, one after another, through the effect factory's effect (as
// the clip pipeline drives it), the best of kPasses runs. The tool: the picture decoded once and looped in its graph,
// in BGRA (the same pixels, and the same conversion back that ours does) and in the pixel formats the chain's filters
// work in natively (its fastest form), at its own and at 8 filter threads; in BGRA also on one thread, to show what its
// threads bring. Kinds that add plain-code parts to their chain, or run plain code that gives what their chain gives,
// are measured whole and running the chain alone; the tool runs the chain. The tool's rates are steady ones: a run of
// kLead frames times its start-up, which is left out. Rounds alternate the tool and ours, so that both meet the same
// load of the machine (shown with each row).
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ToolRate.h"

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <formatconf/FrameInfo.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IEffectFactory.h>
#include <procbase/ImplNames.h>

#include "ClipEffects.h"
#include "EffectFrames.h"
#include "FrameAV.h"

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr long long kFrameTime = 33333; // microseconds, 30 fps
constexpr int kFrames = 150; // five seconds, ours
constexpr int kToolFrames = 240; // eight seconds, the tool's timed run
constexpr int kPasses = 3; // runs of ours, the best counts
constexpr int kLead = 5; // the tool's start-up run

using BenchSupport::loadAverage;

enum class Picture { Scene, GreenScreen, Vertical };

// A scene of smooth gradients, a checker and fine lines (edges for the sharpening and strokes).
QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int checker = ((x / 120 + y / 120) % 2) * 60;
            const int line = (x + y) % 37 < 2 ? 70 : 0;
            row[x] = qRgb(std::min(255, 40 + checker + line), y * 255 / height, std::max(0, x * 255 / width - line));
        }
    }
    return image;
}

// The scene behind a key-green backdrop (0x00C800 with a little unevenness) that covers all but a
// centred window of half the frame.
QImage greenScreen()
{
    QImage image = scene(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool middleRows = y >= kHeight / 4 && y < kHeight * 3 / 4;
        for (int x = 0; x < kWidth; ++x)
            if (!middleRows || x < kWidth / 4 || x >= kWidth * 3 / 4)
                row[x] = qRgb((x * 7 + y * 3) % 12, 192 + (x + 2 * y) % 16, (x * 5 + y * 11) % 14);
    }
    return image;
}

// A 9:16 picture letterboxed into the frame as the clip pipeline gives it: transparent bars.
constexpr int kVerticalWidth = (kHeight * 9 + 8) / 16; // 608
QImage vertical()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage((kWidth - kVerticalWidth) / 2, 0, scene(kVerticalWidth, kHeight));
    return image;
}

RefPtr<IDataVideo> frameOf(const QImage& image)
{
    RefPtr<FrameAV> frame = ClipPixels::allocateBgra(kWidth, kHeight, 1, 1);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            image.constScanLine(y), static_cast<std::size_t>(kWidth) * 4);
    return frame;
}

struct Pictures
{
    QTemporaryDir dir;
    std::map<Picture, RefPtr<IDataVideo>> frames;
    std::map<Picture, QString> paths;
};

Pictures& pictures()
{
    static Pictures* made = [] {
        auto* p = new Pictures;
        const std::vector<std::pair<Picture, QImage>> images {{Picture::Scene, scene(kWidth, kHeight)},
            {Picture::GreenScreen, greenScreen()}, {Picture::Vertical, vertical()}};
        int index = 0;
        for (const auto& [kind, image] : images) {
            p->frames[kind] = frameOf(image);
            p->paths[kind] = p->dir.filePath(QString("picture%1.png").arg(index++));
            image.save(p->paths[kind]);
        }
        return p;
    }();
    return *made;
}

// Chain only; the chain then plain-code parts (the tool runs the chain part); plain code that
// gives what the chain gives (the tool runs the chain).
enum class Parts { ChainOnly, ChainThenPlain, PlainAsChain };

// The kinds, with the values a user meets: the catalogue's presets where they exist.
struct Kind
{
    std::string name;
    std::string values;
    Picture picture = Picture::Scene;
    std::shared_ptr<Settings> settings;
    // What ours runs besides the chain; ours is then also measured running the chain alone.
    Parts parts = Parts::ChainOnly;
    // The picture or the result has transparent parts: the tool's native forms keep alpha.
    bool alpha = false;
};

template <class Record> std::shared_ptr<Settings> record(const std::function<void(Record&)>& set)
{
    auto made = std::make_shared<Record>();
    set(*made);
    return made;
}

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = [] {
        std::vector<Kind> k;
        k.push_back({"Sharpen", "preset SharpenHigh: level 0.8", Picture::Scene,
            record<SettingsEffectSharpen>([](auto& r) { r.SetLevel(0.8); }), Parts::PlainAsChain});
        k.push_back({"Blur", "preset BlurIntense: scale 0.01", Picture::Scene,
            record<SettingsEffectBlurGaussian>([](auto& r) { r.SetScale(0.01); }), Parts::PlainAsChain});
        k.push_back({"ManualEnhance", "brightness 20, contrast 15, saturation 1.3, gamma 1.1, hue 10, temperature 40",
            Picture::Scene, record<SettingsEffectMagicEnhance>([](auto& r) {
                r.SetGamma(1.1);
                r.SetBrightness(20);
                r.SetContrast(15);
                r.SetSaturation(1.3);
                r.hue = 10;
                r.SetTemperature(40);
            }),
            Parts::PlainAsChain});
        k.push_back({"ChromaKey", "key 0x00C800, tolerance 80, noise 0, harshness 0.01, transparency 0.1",
            Picture::GreenScreen, record<SettingsEffectChromakey>([](auto& r) {
                r.SetParams(80, 0 / 256.0, 1 / 100.0, 10 / 100.0);
                r.color = Color {0, 200, 0, 255};
            }),
            Parts::ChainOnly, true});
        k.push_back({"FixVertVideo", "preset FixVertVideo: a 1080x1920 clip letterboxed", Picture::Vertical,
            record<SettingsEffectFixVertVideo>([](auto& r) { r.SetFrameInfo(Vorlix::Conf::FrameInfo(1080, 1920)); }),
            Parts::PlainAsChain, true});
        k.push_back({"VHS", "preset VHS: speed 0.2, shift 0.05, smoothness 1.0, relief 0.5", Picture::Scene,
            record<SettingsEffectVHS>([](auto& r) { r.SetParams(0.2, 0.05, 1.0, 0.5); }), Parts::ChainThenPlain});
        k.push_back({"ColorBrush", "preset ColorBrushSketch: angle -45, size 45, rough 30, type 0", Picture::Scene,
            record<SettingsEffectColorBrush>([](auto& r) {
                r.SetAngle(-45);
                r.SetSize(45);
                r.SetRough(30);
                r.SetType(0);
            }),
            Parts::ChainThenPlain});
        return k;
    }();
    return all;
}

RefPtr<IEffectVideo> effectOf(const Kind& kind)
{
    return Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
        kind.settings->GetClassId(), ImplNames::OGL, kind.settings.get());
}

// The chain our effect runs on 1080p frames; empty when the kind has no effect or no chain.
std::string chainOf(const Kind& kind)
{
    const RefPtr<IEffectVideo> effect = effectOf(kind);
    const auto* chain = dynamic_cast<const ChainEffect*>(effect.get());
    return chain ? chain->chainFor(kWidth, kHeight) : std::string();
}

struct Rate
{
    double fps = 0;
    double load = 0;
};

// Rates by kind and row ("ours", "ours chain", "tool <format> <threads>"), per round.
std::map<int, std::map<std::string, std::map<std::string, Rate>>>& rates()
{
    static std::map<int, std::map<std::string, std::map<std::string, Rate>>> measured;
    return measured;
}

// kFrames frames of the picture at 30 fps through the effect; `chainPart` runs the chain alone.
void BM_Ours(benchmark::State& state, const Kind& kind, bool chainPart, int round)
{
    RefPtr<IEffectVideo> effect = effectOf(kind);
    if (!effect) {
        state.SkipWithError(("no effect for " + kind.name).c_str());
        return;
    }
    auto* chain = dynamic_cast<ChainEffect*>(effect.get());
    if (chainPart && !chain) {
        state.SkipWithError((kind.name + " runs no chain").c_str());
        return;
    }
    const RefPtr<IDataVideo>& picture = pictures().frames[kind.picture];
    auto run = [&](long long index) {
        RefPtr<IDataVideo> frame = picture->Clone();
        frame->SetTimeStamp(index * kFrameTime);
        frame->SetDuration(kFrameTime);
        if (chainPart)
            chain->ChainEffect::Process(frame);
        else
            effect->Process(frame);
        benchmark::DoNotOptimize(frame->GetPlaneData(0));
    };
    // The first frame builds the chain, as the tool's start-up does.
    run(0);
    // The best of a few runs: the tool's figure is the best of its forms, each met by the same
    // passing load.
    long long next = 1;
    double fps = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < kPasses; ++pass) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < kFrames; ++i)
                run(next++);
            fps = std::max(fps, kFrames / (clock.nsecsElapsed() / 1e9));
        }
    }
    const double load = loadAverage();
    rates()[round][kind.name][chainPart ? "ours chain" : "ours"] = {fps, load};
    state.counters["fps"] = fps;
    state.counters["load1"] = load;
}

// The tool's graph: the picture decoded once, converted once to `format` and looped at 30 fps through
// the chain (converted after the loop, every frame would pay a conversion the native forms are meant
// to leave out). In BGRA the result goes back to BGRA as ours does; in the native forms it stays as
// the chain leaves it.
QStringList toolArguments(
    const Kind& kind, const std::string& chain, const std::string& format, int threads, int frames)
{
    const std::string tail = format == "bgra" ? ",format=bgra" : "";
    const QString graph = QString("movie=%1,format=bgra,format=%2,loop=loop=-1:size=1:start=0,settb=1/30,"
                                  "setpts=N[src];"
                                  "[src]%3%4[out]")
                              .arg(pictures().paths[kind.picture], QString::fromStdString(format),
                                  QString::fromStdString(chain), QString::fromStdString(tail));
    return {"-hide_banner", "-loglevel", "error", "-nostdin", "-filter_complex_threads", QString::number(threads),
        "-filter_threads", QString::number(threads), "-filter_complex", graph, "-map", "[out]", "-fps_mode",
        "passthrough", "-r", "30", "-frames:v", QString::number(frames), "-f", "null", "-"};
}

void BM_Tool(benchmark::State& state, const Kind& kind, std::string format, int threads, int round)
{
    const std::string chain = chainOf(kind);
    if (chain.empty()) {
        state.SkipWithError((kind.name + ": no chain to run").c_str());
        return;
    }
    const auto runs = BenchSupport::timeToolRuns(
        state, "ffmpeg", [&](int frames) { return toolArguments(kind, chain, format, threads, frames); }, kLead,
        kToolFrames);
    if (!runs)
        return;
    const double fps = runs->steadyFps(kLead, kToolFrames);
    const double load = loadAverage();
    rates()[round][kind.name]["tool " + format + " " + std::to_string(threads)] = {fps, load};
    state.counters["fps"] = fps;
    state.counters["load1"] = load;
    state.counters["startup_s"] = runs->lead / static_cast<double>(state.iterations());
}

// The tool's forms: the same BGRA pixels, then planar RGB and YUV 4:2:0, the formats its filters
// take without a conversion (with alpha where the picture or the result has it).
std::vector<std::string> formatsOf(const Kind& kind)
{
    if (kind.alpha)
        return {"bgra", "gbrap", "yuva420p"};
    return {"bgra", "gbrp", "yuv420p"};
}

// Its own thread count and 8; in BGRA also one thread, to show what threads bring.
std::vector<int> threadsOf(const std::string& format)
{
    if (format == "bgra")
        return {0, 8, 1};
    return {0, 8};
}

constexpr int kRounds = 2;

void registerRows()
{
    auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    };
    for (int round = 1; round <= kRounds; ++round) {
        for (const Kind& kind : kinds()) {
            const std::string suffix = "/round:" + std::to_string(round);
            for (const std::string& format : formatsOf(kind))
                for (int threads : threadsOf(format))
                    add("tool/" + kind.name + "/" + format + "/threads:" + std::to_string(threads) + suffix,
                        [&kind, format, threads, round](
                            benchmark::State& s) { BM_Tool(s, kind, format, threads, round); });
            add("ours/" + kind.name + suffix, [&kind, round](benchmark::State& s) { BM_Ours(s, kind, false, round); });
            if (kind.parts != Parts::ChainOnly)
                add("ours/" + kind.name + "/chain alone" + suffix,
                    [&kind, round](benchmark::State& s) { BM_Ours(s, kind, true, round); });
        }
    }
}

struct Best
{
    double fps = 0;
    std::string form;
};

Best bestTool(const std::map<std::string, Rate>& row, bool sameOnly)
{
    Best best;
    for (const auto& [name, rate] : row) {
        if (name.rfind("tool ", 0) != 0 || (sameOnly && name.rfind("tool bgra ", 0) != 0))
            continue;
        if (rate.fps > best.fps)
            best = {rate.fps, name.substr(5)};
    }
    return best;
}

void summarise()
{
    std::printf("\nThe tool runs our effect's own chain (1080p):\n");
    for (const Kind& kind : kinds()) {
        const std::string chain = chainOf(kind);
        std::printf("  %-13s %s\n", kind.name.c_str(), kind.values.c_str());
        const char* note = kind.parts == Parts::ChainThenPlain
            ? "\n                (the chain part: ours adds plain-code parts after it)"
            : kind.parts == Parts::PlainAsChain
            ? "\n                (ours runs plain code that gives what this chain gives)"
            : "";
        std::printf("  %-13s %s%s\n", "", chain.empty() ? "(no chain)" : chain.c_str(), note);
    }
    std::printf("\nTarget: ours at least 30 fps and at least 0.8x the tool's best form.\n");
    std::map<std::string, std::vector<double>> ratios;
    std::map<std::string, std::vector<double>> ours;
    for (int round = 1; round <= kRounds; ++round) {
        for (const Kind& kind : kinds()) {
            const auto& row = rates()[round][kind.name];
            const auto mine = row.find("ours");
            if (mine == row.end())
                continue;
            const Best best = bestTool(row, false);
            const Best same = bestTool(row, true);
            const double ratio = best.fps > 0 ? mine->second.fps / best.fps : 0;
            std::printf("round %d %-13s ours %7.1f fps (load %4.1f)", round, kind.name.c_str(), mine->second.fps,
                mine->second.load);
            const auto chainPart = row.find("ours chain");
            if (chainPart != row.end())
                std::printf(", chain alone %7.1f fps", chainPart->second.fps);
            const auto single = row.find("tool bgra 1");
            std::printf("; tool best %7.1f fps (%s), ratio %.2f; tool in BGRA %7.1f fps (%s), ratio %.2f, on one "
                        "thread %7.1f fps%s%s\n",
                best.fps, best.form.c_str(), ratio, same.fps, same.form.c_str(),
                same.fps > 0 ? mine->second.fps / same.fps : 0.0, single == row.end() ? 0.0 : single->second.fps,
                mine->second.fps < 30 ? "  BELOW 30 fps" : "", best.fps > 0 && ratio < 0.8 ? "  BELOW 0.8x" : "");
            ours[kind.name].push_back(mine->second.fps);
            if (best.fps > 0)
                ratios[kind.name].push_back(ratio);
        }
    }
    std::printf("\nOver the rounds (the worse round counts):\n");
    int met = 0;
    int measured = 0;
    for (const Kind& kind : kinds()) {
        const auto fps = ours.find(kind.name);
        if (fps == ours.end()) {
            std::printf("  %-13s not measured\n", kind.name.c_str());
            continue;
        }
        const double lowFps = *std::min_element(fps->second.begin(), fps->second.end());
        const auto r = ratios.find(kind.name);
        const double lowRatio = r == ratios.end() ? 0 : *std::min_element(r->second.begin(), r->second.end());
        const bool meets = lowFps >= 30 && lowRatio >= 0.8;
        ++measured;
        met += meets ? 1 : 0;
        std::printf("  %-13s ours at least %7.1f fps, ratio at least %.2f: %s\n", kind.name.c_str(), lowFps, lowRatio,
            meets ? "meets the target" : "below the target");
    }
    std::printf("  %d of %d kinds measured meet the target.\n", met, measured);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerRows();
    return BenchSupport::runBenchmarks(argc, argv, summarise);
}
