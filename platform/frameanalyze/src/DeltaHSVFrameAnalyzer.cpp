#include "frameanalyze/DeltaHSVFrameAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <libSettings/SettingsEffects.h>
#include <procbase/FilterException.h>
#include <procbase/ImplNames.h>

namespace Vorlix::Proc {

namespace {

struct Hsv
{
    float h, s, v;
};

Hsv toHsv(std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    const float rf = r / 255.f, gf = g / 255.f, bf = b / 255.f;
    const float maxC = std::max({rf, gf, bf});
    const float minC = std::min({rf, gf, bf});
    const float delta = maxC - minC;
    float h = 0.f;
    if (delta > 0.f) {
        if (maxC == rf)
            h = std::fmod((gf - bf) / delta + 6.f, 6.f);
        else if (maxC == gf)
            h = (bf - rf) / delta + 2.f;
        else
            h = (rf - gf) / delta + 4.f;
        h /= 6.f;
    }
    return {h, maxC > 0.f ? delta / maxC : 0.f, maxC};
}

} // namespace

struct DeltaHSVFrameAnalyzer::Impl
{
    RefPtr<IEffectFactory> effectFactory;
    RefPtr<IEffectVideo> converter;
    mutable std::mutex mutex;
    std::vector<Hsv> previous;
    unsigned previousWidth = 0;
    unsigned previousHeight = 0;
    std::map<long long, double> stats;
    double threshold = 0.25;

    RefPtr<IDataVideo> asBgra(const RefPtr<IDataVideo>& frame)
    {
        if (frame->GetPixelFormat() == PixFmt::BGRA)
            return frame;
        if (!converter && effectFactory) {
            const SettingsResizer keepSize(0, 0, 1, 1, SettingsResizer::SourceSize, 0, 0);
            converter = effectFactory->CreateEffectVideo(IResize::CLASS_ID, ImplNames::DEFAULT, &keepSize);
        }
        if (!converter)
            VORLIX_THROW(FilterException, "Frame analyzer: no converter for pixel format " + std::to_string(frame->GetPixelFormat()));
        RefPtr<IDataVideo> converted = frame;
        converter->Process(converted);
        return converted;
    }
};

RefPtr<DeltaHSVFrameAnalyzer> DeltaHSVFrameAnalyzer::Create(const RefPtr<IEffectFactory>& effectFactory)
{
    return RefPtr<DeltaHSVFrameAnalyzer>(new DeltaHSVFrameAnalyzer(effectFactory));
}

DeltaHSVFrameAnalyzer::DeltaHSVFrameAnalyzer(const RefPtr<IEffectFactory>& effectFactory)
    : d(std::make_unique<Impl>())
{
    d->effectFactory = effectFactory;
}

DeltaHSVFrameAnalyzer::~DeltaHSVFrameAnalyzer() = default;

bool DeltaHSVFrameAnalyzer::Initialize(const Core::Property& configuration)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (const Core::Property* threshold = configuration.FindChild("threshold")) {
        const auto value = threshold->GetDouble();
        if (!value || *value < 0.0 || *value > 1.0)
            return false;
        d->threshold = *value;
    }
    d->stats.clear();
    d->previous.clear();
    return true;
}

Core::Property DeltaHSVFrameAnalyzer::GetResult() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Core::Property result("result");
    Core::Property& scenes = result["scenes"];
    for (const auto& [time, value] : d->stats) {
        if (value > d->threshold) {
            Core::Property& cut = scenes["cut" + std::to_string(scenes.GetChildren().size())];
            cut.SetChild("time", time);
            cut.SetChild("value", value);
        }
    }
    return result;
}

void DeltaHSVFrameAnalyzer::Detect(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    const RefPtr<IDataVideo> bgra = d->asBgra(frame);
    const unsigned width = bgra->GetWidth();
    const unsigned height = bgra->GetHeight();
    const std::uint8_t* pixels = bgra->GetPlaneData(0);
    const int stride = bgra->GetLineSize(0);
    std::vector<Hsv> current;
    current.reserve(std::size_t(width) * height);
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* line = pixels + std::ptrdiff_t(y) * stride;
        for (unsigned x = 0; x < width; ++x)
            current.push_back(toHsv(line[4 * x], line[4 * x + 1], line[4 * x + 2]));
    }

    std::lock_guard<std::mutex> lock(d->mutex);
    double score = 0.0;
    if (!d->previous.empty() && d->previousWidth == width && d->previousHeight == height && !current.empty()) {
        double sum = 0.0;
        for (std::size_t i = 0; i < current.size(); ++i) {
            float dh = std::fabs(current[i].h - d->previous[i].h);
            dh = std::min(dh, 1.f - dh);
            sum += 2.0 * dh + std::fabs(current[i].s - d->previous[i].s) + std::fabs(current[i].v - d->previous[i].v);
        }
        score = sum / (3.0 * double(current.size()));
    }
    d->stats[bgra->GetTimeStamp()] = score;
    d->previous = std::move(current);
    d->previousWidth = width;
    d->previousHeight = height;
}

std::map<long long, double> DeltaHSVFrameAnalyzer::GetStatMap() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->stats;
}

} // namespace Vorlix::Proc
