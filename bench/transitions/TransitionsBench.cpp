// 1080p30 frame pairs through the transitions, in one run: every kind's catalogue preset, the
// shipped presets, and next to five of them the ffmpeg tool's xfade on the same two pictures to the
// null muxer. Both sides see the two pictures once and then mix frame after frame: ours through the
// composition effect factory's transitions (as the smart map drives them), the tool with the pictures
// looped in its graph, in planar RGB with alpha (the same pixels, losslessly) and in YUV 4:2:0 (its
// fastest form), at its own and at 8 filter threads. The tool's rates are steady ones: a run of
// kLead frames times its start-up, which is left out. Rounds alternate the tool and ours, so that
// both meet the same load of the machine (shown with each row).
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ToolRate.h"

#include "Load.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsComposition.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ILayerEffect.h>
#include <procbase/ImplNames.h>

#include "TransitionPresets.h"

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 90; // three seconds at 30 fps
constexpr int kLead = 2;

using BenchSupport::loadAverage;

// The two pictures: smooth gradients with a checker, opaque.
QImage picture(bool incoming)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int checker = ((x / 120 + y / 120) % 2) * 60;
            row[x] = incoming ? qRgb(255 - x * 200 / kWidth, 30 + (x + 2 * y) % 64, 220 - y * 180 / kHeight)
                              : qRgb(40 + checker, y * 255 / kHeight, x * 255 / kWidth);
        }
    }
    return image;
}

RefPtr<IDataVideo> frameOf(const QImage& image)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            image.constScanLine(y), static_cast<std::size_t>(kWidth) * 4);
    return frame;
}

struct Pictures
{
    QTemporaryDir dir;
    RefPtr<IDataVideo> a;
    RefPtr<IDataVideo> b;
    QString aPath;
    QString bPath;
};

Pictures& pictures()
{
    static Pictures* made = [] {
        auto* p = new Pictures;
        const QImage a = picture(false);
        const QImage b = picture(true);
        p->a = frameOf(a);
        p->b = frameOf(b);
        p->aPath = p->dir.filePath("a.png");
        p->bPath = p->dir.filePath("b.png");
        a.save(p->aPath);
        b.save(p->bPath);
        return p;
    }();
    return *made;
}

// Rates by row name, per round: "ours <preset>", "xfade <kind> <format> <threads>".
std::map<int, std::map<std::string, std::pair<double, double>>>& rates()
{
    static std::map<int, std::map<std::string, std::pair<double, double>>> measured;
    return measured;
}

// kFrames frames of the preset's transition over one span, through the effect factory.
void BM_Transition(benchmark::State& state, std::string name, const Settings& settings, int round)
{
    RefPtr<IEffectVideo> effect
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
            settings.GetClassId(), ImplNames::DEFAULT, &settings);
    auto* layered = dynamic_cast<IEffectVideoLayers*>(effect.get());
    if (!layered) {
        state.SkipWithError("no transition");
        return;
    }
    effect->SetProgress(TimeToProgress(0, 1000000, TimeToProgress::Linear));
    const Pictures& p = pictures();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kFrames; ++i) {
            std::vector<RefPtr<IDataVideo>> layers {p.a, p.b};
            layered->ProcessLayers(layers, 1000000LL * i / (kFrames - 1));
            benchmark::DoNotOptimize(layers.back());
        }
        seconds += clock.nsecsElapsed() / 1e9;
    }
    const double fps = kFrames * static_cast<double>(state.iterations()) / seconds;
    const double load = loadAverage();
    rates()[round]["ours " + name] = {fps, load};
    state.counters["fps"] = fps;
    state.counters["load1"] = load;
}

// The tool's xfade over kFrames frames of one span; each picture is decoded once and looped.
void BM_Xfade(benchmark::State& state, std::string kind, std::string format, int threads, int round)
{
    const Pictures& p = pictures();
    auto arguments = [&](int frames) {
        const QString duration = QString::number(frames / 30.0, 'f', 4);
        const QString looped
            = QString::fromStdString(",format=" + format + ",loop=loop=-1:size=1:start=0,setpts=N/30/TB");
        return QStringList {"-hide_banner", "-loglevel", "error", "-nostdin", "-filter_complex_threads",
            QString::number(threads), "-filter_threads", QString::number(threads), "-filter_complex",
            QString("movie=%1%3[a];movie=%2%3[b];[a][b]xfade=transition=%4:duration=%5:offset=0[out]")
                .arg(p.aPath, p.bPath, looped, QString::fromStdString(kind), duration),
            "-map", "[out]", "-frames:v", QString::number(frames), "-f", "null", "-"};
    };
    const auto runs = BenchSupport::timeToolRuns(state, "ffmpeg", arguments, kLead, kFrames);
    if (!runs)
        return;
    const double fps = runs->steadyFps(kLead, kFrames);
    const double load = loadAverage();
    rates()[round]["xfade " + kind + " " + format + " " + std::to_string(threads)] = {fps, load};
    state.counters["fps"] = fps;
    state.counters["load1"] = load;
    state.counters["startup_s"] = runs->lead / static_cast<double>(state.iterations());
}

// Kinds with a counterpart: xfade's name and our preset (a hard wipe to the left has none).
const Settings& hardWipeLeft()
{
    static const SettingsTransitionWipe wipe = [] {
        SettingsTransitionWipe w;
        w.direction = SettingsTransitionWipe::Left;
        return w;
    }();
    return wipe;
}

const std::vector<std::pair<std::string, std::string>>& counterparts()
{
    static const std::vector<std::pair<std::string, std::string>> pairs {{"fade", "Crossfade"},
        {"fadeblack", "FadeInFadeOut"}, {"wipeleft", "hard wipe left"}, {"slideleft", "Push - Left"},
        {"circleopen", "CircleIn"}};
    return pairs;
}

const Settings& settingsOf(const std::string& name)
{
    return name == "hard wipe left" ? hardWipeLeft() : TransitionPresets::named(name);
}

// One preset per kind: the first of each settings class, the wipe both hard and soft.
std::vector<std::string> kinds()
{
    std::vector<std::string> names;
    std::vector<std::string> seen;
    for (const auto& preset : TransitionPresets::all()) {
        std::string key = typeid(*preset.settings).name();
        if (const auto* wipe = dynamic_cast<const SettingsTransitionWipe*>(preset.settings.get()))
            key += wipe->smoothWidth > 0 ? " soft" : " hard";
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(key);
            names.push_back(preset.name);
        }
    }
    return names;
}

void registerRows()
{
    auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    };
    for (int round = 1; round <= 2; ++round) {
        for (const auto& [kind, ours] : counterparts()) {
            for (const char* format : {"gbrap", "yuv420p"})
                for (int threads : {0, 8})
                    add("xfade/" + kind + "/" + format + "/threads:" + std::to_string(threads)
                            + "/round:" + std::to_string(round),
                        [kind = kind, format = std::string(format), threads, round](
                            benchmark::State& s) { BM_Xfade(s, kind, format, threads, round); });
            add("ours/" + ours + "/round:" + std::to_string(round),
                [ours = ours, round](benchmark::State& s) { BM_Transition(s, ours, settingsOf(ours), round); });
        }
    }
    for (const std::string& name : kinds())
        add("kind/" + name, [name](benchmark::State& s) { BM_Transition(s, name, settingsOf(name), 0); });
    for (const std::string& name : TransitionPresets::shipped())
        add("shipped/" + name, [name](benchmark::State& s) { BM_Transition(s, name, settingsOf(name), 3); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerRows();
    return BenchSupport::runBenchmarks(argc, argv, [&] {
        for (int round = 1; round <= 2; ++round) {
            auto& row = rates()[round];
            for (const auto& [kind, ours] : counterparts()) {
                const auto mine = row.find("ours " + ours);
                if (mine == row.end())
                    continue;
                double best = 0;
                std::string bestName;
                double sameBest = 0;
                for (const auto& [name, rate] : row) {
                    if (name.rfind("xfade " + kind + " ", 0) != 0)
                        continue;
                    if (rate.first > best) {
                        best = rate.first;
                        bestName = name;
                    }
                    if (name.find(" gbrap ") != std::string::npos)
                        sameBest = std::max(sameBest, rate.first);
                }
                std::printf(
                    "round %d %-10s ours %7.1f fps (load %.1f); xfade best %7.1f fps (%s), ratio %.2f; xfade on "
                    "the same RGBA pixels %7.1f fps, ratio %.2f\n",
                    round, kind.c_str(), mine->second.first, mine->second.second, best, bestName.c_str(),
                    best > 0 ? mine->second.first / best : 0.0, sameBest,
                    sameBest > 0 ? mine->second.first / sameBest : 0.0);
            }
        }
        for (int round : {0, 3})
            for (const auto& [name, rate] : rates()[round])
                std::printf("%s %-34s %7.1f fps (load %.1f)%s\n", round == 0 ? "kind   " : "shipped", name.c_str() + 5,
                    rate.first, rate.second, round == 3 && rate.first < 30 ? "  BELOW 30" : "");
    });
}
