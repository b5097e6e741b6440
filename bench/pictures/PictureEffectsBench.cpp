// 1080p30 frames through the colour filter and the light leaks, in one run, next to the ffmpeg tool
// running the same work on the same picture to the null muxer: lut3d with the filter's own cube file,
// and a gradients source laid over the picture with blend's screen mode. Ours run through the
// effect factory frame after frame; the tool loops the decoded picture in its graph, in packed BGRA
// (the pixels we work on) and in planar RGB (blend's own form), at its own and at 8 filter threads.
// The other picture effects follow, alone, at their catalogue presets' settings.
// The tool's rates are steady ones: a run of kLead frames times its start-up, which is left out.
// Rounds alternate the tool and ours, so that both meet the same load of the machine.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ToolRate.h"

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsPictureEffects.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "CataloguePictureEffects.h"

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 90; // three seconds at 30 fps
constexpr int kLead = 2;
constexpr int kPreset = 13;
constexpr int kVariant = 6;

using BenchSupport::loadAverage;

struct Inputs
{
    QTemporaryDir dir;
    RefPtr<IDataVideo> frame;
    QString picture;
    QString cube;
};

// Smooth gradients with a checker, opaque; the colour filter's cube beside it.
Inputs& inputs()
{
    static Inputs* made = [] {
        auto* p = new Inputs;
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                row[x] = qRgb(40 + ((x / 120 + y / 120) % 2) * 60, y * 255 / kHeight, x * 255 / kWidth);
        }
        p->frame = DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(p->frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * p->frame->GetLineSize(0),
                image.constScanLine(y), static_cast<std::size_t>(kWidth) * 4);
        p->picture = p->dir.filePath("picture.png");
        image.save(p->picture);
        p->cube = p->dir.filePath("filter.cube");
        std::ofstream(p->cube.toStdString())
            << PictureEffects::colourFilterCubeText(kPreset, PictureEffects::colourFilterSize);
        return p;
    }();
    return *made;
}

// Rates by row name, per round.
std::map<int, std::map<std::string, std::pair<double, double>>>& rates()
{
    static std::map<int, std::map<std::string, std::pair<double, double>>> measured;
    return measured;
}

void BM_Ours(benchmark::State& state, std::string name, const Settings& settings, int round)
{
    RefPtr<IEffectVideo> effect = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
        settings.GetClassId(), ImplNames::OGL, &settings);
    if (!effect) {
        state.SkipWithError("no effect");
        return;
    }
    const RefPtr<IDataVideo> picture = inputs().frame;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kFrames; ++i) {
            picture->SetTimeStamp(1000000LL * i / 30);
            RefPtr<IDataVideo> frame = picture;
            effect->Process(frame);
            benchmark::DoNotOptimize(frame);
        }
        seconds += clock.nsecsElapsed() / 1e9;
    }
    const double fps = kFrames * static_cast<double>(state.iterations()) / seconds;
    rates()[round]["ours " + name] = {fps, loadAverage()};
    state.counters["fps"] = fps;
}

// The tool's graph for `name` ("lut3d" or "screen") over `frames` frames.
QStringList toolArguments(const std::string& name, const std::string& format, int threads, int frames)
{
    const Inputs& in = inputs();
    const QString looped
        = QString(",format=%1,loop=loop=-1:size=1:start=0,setpts=N/30/TB").arg(QString::fromStdString(format));
    const QString graph = name == "lut3d"
        ? QString("movie=%1%2,lut3d=file=%3[out]").arg(in.picture, looped, in.cube)
        : QString("movie=%1%2[a];gradients=s=%3x%4:r=30:speed=0.02:nb_colors=3:seed=5,format=%5[b];"
                  "[a][b]blend=all_mode=screen[out]")
              .arg(in.picture, looped)
              .arg(kWidth)
              .arg(kHeight)
              .arg(QString::fromStdString(format));
    return {"-hide_banner", "-loglevel", "error", "-nostdin", "-filter_complex_threads", QString::number(threads),
        "-filter_threads", QString::number(threads), "-filter_complex", graph, "-map", "[out]", "-frames:v",
        QString::number(frames), "-f", "null", "-"};
}

void BM_Tool(benchmark::State& state, std::string name, std::string format, int threads, int round)
{
    const auto runs = BenchSupport::timeToolRuns(
        state, "ffmpeg", [&](int frames) { return toolArguments(name, format, threads, frames); }, kLead, kFrames);
    if (!runs)
        return;
    const double fps = runs->steadyFps(kLead, kFrames);
    rates()[round]["tool " + name + " " + format + " " + std::to_string(threads)] = {fps, loadAverage()};
    state.counters["fps"] = fps;
}

const Settings& settingsOf(const std::string& name)
{
    static const SettingsEffectColorFilter filter = [] {
        SettingsEffectColorFilter s;
        s.SetPreset(kPreset);
        return s;
    }();
    static const SettingsEffectLightLeaks leaks = [] {
        SettingsEffectLightLeaks s;
        s.SetVariant(kVariant);
        return s;
    }();
    if (name == "lut3d")
        return filter;
    return leaks;
}

// A 128 x 128 sprite or mask: an opaque disc on transparency.
ImageHandle disc()
{
    constexpr int size = 128;
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size * size * 4]());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60)
                std::memset(bytes.get() + (y * size + x) * 4, 255, 4);
    return std::make_shared<BufferImageHandler>(size, size, std::move(bytes), size * size * 4);
}

// The other kinds, as their catalogue presets set them, without a counterpart.
const std::vector<std::pair<std::string, std::shared_ptr<Settings>>>& others()
{
    static const std::vector<std::pair<std::string, std::shared_ptr<Settings>>> list = [] {
        std::vector<std::pair<std::string, std::shared_ptr<Settings>>> l;
        auto flying = std::make_shared<SettingsEffectFlyingObjects>();
        flying->SetImage(disc());
        flying->SetFrameInfo(Vorlix::Conf::FrameInfo(kWidth, kHeight));
        flying->SetObjectsCount(200);
        flying->SetScale(0.29);
        flying->SetMoveSpeed(0.025);
        flying->SetRotationSpeed(0.1);
        l.emplace_back("FlyingObjects 200", flying);
        auto big = std::make_shared<SettingsEffectFlyingObjects>(*flying);
        big->SetObjectsCount(15);
        big->SetScale(1.5);
        l.emplace_back("FlyingObjects 15 large", big);
        // A damaged record: the most sprites of the largest size.
        auto crafted = std::make_shared<SettingsEffectFlyingObjects>(*flying);
        crafted->SetObjectsCount(1000000);
        crafted->SetScale(1e9);
        l.emplace_back("FlyingObjects crafted", crafted);
        auto bokeh = std::make_shared<SettingsEffectBokehBlur>();
        bokeh->SetImage(disc());
        bokeh->SetParams(0.045, 5.0, 0.575);
        l.emplace_back("BokehBlur", bokeh);
        auto pop = std::make_shared<SettingsEffectPopArt>();
        pop->SetParams(5, 15, 0.7, 0.17, 0.1, 0.1341);
        l.emplace_back("PopArt 25 tiles", pop);
        auto side = std::make_shared<SettingsEffectSubFrame>();
        side->SetSource(0.5, 0, 1, 1);
        side->SetTarget(0.5, 0, 1, 1);
        l.emplace_back("SideBySide", side);
        auto flare = std::make_shared<SettingsEffectLensFlare>();
        flare->SetVariant(5);
        l.emplace_back("LensFlare", flare);
        auto vignette = std::make_shared<SettingsEffectVignetteFilter>();
        vignette->blend = 4;
        vignette->shape = 1;
        vignette->curve = 1;
        vignette->color = Color {0, 0, 0, 255};
        vignette->SetParams(0.5, 0.5, 0.4, 0.65);
        l.emplace_back("VignetteFilter", vignette);
        return l;
    }();
    return list;
}

// Ours and the tool's counterpart.
const std::pair<const char*, const char*> kinds[] = {{"ColorFilter", "lut3d"}, {"LightLeaks", "screen"}};

void registerRows()
{
    auto add = [](const std::string& name, auto run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    };
    for (int round = 1; round <= 2; ++round)
        for (const auto& [ours, tool] : kinds) {
            for (const char* format : {"bgra", "gbrap"})
                for (int threads : {0, 8})
                    add(std::string("tool/") + tool + "/" + format + "/threads:" + std::to_string(threads)
                            + "/round:" + std::to_string(round),
                        [tool = std::string(tool), format = std::string(format), threads, round](
                            benchmark::State& s) { BM_Tool(s, tool, format, threads, round); });
            add(std::string("ours/") + ours + "/round:" + std::to_string(round),
                [ours = std::string(ours), tool = std::string(tool), round](
                    benchmark::State& s) { BM_Ours(s, ours, settingsOf(tool), round); });
        }
    for (const auto& [name, settings] : others())
        add("kind/" + name,
            [name = name, settings = settings](benchmark::State& s) { BM_Ours(s, name, *settings, 0); });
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
            for (const auto& [ours, tool] : kinds) {
                const auto mine = row.find(std::string("ours ") + ours);
                if (mine == row.end())
                    continue;
                double best = 0;
                std::string bestName;
                for (const auto& [name, rate] : row)
                    if (name.rfind(std::string("tool ") + tool + " ", 0) == 0 && rate.first > best) {
                        best = rate.first;
                        bestName = name;
                    }
                std::printf(
                    "round %d %-11s ours %7.1f fps (load %.1f); the tool's %s best %7.1f fps (%s), ratio %.2f%s\n",
                    round, ours, mine->second.first, mine->second.second, tool, best, bestName.c_str(),
                    best > 0 ? mine->second.first / best : 0.0, mine->second.first < 30 ? "  BELOW 30" : "");
            }
        }
        for (const auto& [name, rate] : rates()[0])
            std::printf("kind %-26s %7.1f fps (load %.1f)%s\n", name.c_str() + 5, rate.first, rate.second,
                rate.first < 30 ? "  BELOW 30" : "");
    });
}
