// One 1080p frame through the oil-paint effect at the radii of 2, 16 and 64 (of a 1280 pixel wide frame), next to
// its floor: the same frame copied whole, which reads and writes every pixel once. The effect's squares come from
// running sums, so its time should stay about the same at every radius, a few times the floor; a cost growing with
// the radius squared would be a thousand times larger at 64 than at 2.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdint>

#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include "ClipEffects.h"
#include "EffectFactory.h"
#include "FrameAV.h"

namespace {

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr long long kFrameTime = 33333;

// Gradients with a checker, opaque.
RefPtr<IDataVideo> scene()
{
    RefPtr<FrameAV> frame = ClipPixels::allocateBgra(kWidth, kHeight, 1, 1);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* p = frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0);
        for (int x = 0; x < kWidth; ++x, p += 4) {
            p[0] = static_cast<std::uint8_t>(x * 7 % 256);
            p[1] = static_cast<std::uint8_t>(y * 11 % 256);
            p[2] = static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) * 150 + 40);
            p[3] = 255;
        }
    }
    frame->SetDuration(kFrameTime);
    return frame;
}

void BM_OilPaint(benchmark::State& state)
{
    SettingsEffectOilPaint settings;
    settings.SetRadius(static_cast<int>(state.range(0)));
    const RefPtr<EffectFactory> factory = new EffectFactory();
    RefPtr<IEffectVideo> effect = factory->CreateEffectVideo(settings.GetClassId(), ImplNames::OGL, &settings);
    const RefPtr<IDataVideo> frame = scene();
    long long time = 0;
    for (auto _ : state) {
        RefPtr<IDataVideo> result = frame->Clone();
        result->SetTimeStamp(time += kFrameTime);
        effect->Process(result);
        benchmark::DoNotOptimize(result->GetPlaneData(0));
    }
    state.counters["load"] = BenchSupport::loadAverage();
}
BENCHMARK(BM_OilPaint)->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_FrameCopyFloor(benchmark::State& state)
{
    const RefPtr<IDataVideo> frame = scene();
    for (auto _ : state) {
        RefPtr<IDataVideo> copy = frame->Clone();
        benchmark::DoNotOptimize(copy->GetPlaneData(0));
    }
    state.counters["load"] = BenchSupport::loadAverage();
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
