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

// Reciprocals of the byte values, so a pixel costs multiplications and no division.
struct Reciprocals
{
    float of[256];
    Reciprocals()
    {
        of[0] = 0.f;
        for (int i = 1; i < 256; ++i)
            of[i] = 1.f / float(i);
    }
};

const Reciprocals& reciprocals()
{
    static const Reciprocals table;
    return table;
}

Hsv toHsv(std::uint8_t b, std::uint8_t g, std::uint8_t r, const float* reciprocal)
{
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    const int delta = maxC - minC;
    float h = 0.f;
    if (delta > 0) {
        const float inverse = reciprocal[delta];
        if (maxC == r) {
            h = float(g - b) * inverse;
            if (h < 0.f)
                h += 6.f;
        } else if (maxC == g) {
            h = float(b - r) * inverse + 2.f;
        } else {
            h = float(r - g) * inverse + 4.f;
        }
        h *= 1.f / 6.f;
    }
    return {h, float(delta) * reciprocal[maxC], float(maxC) * (1.f / 255.f)};
}

} // namespace

struct DeltaHSVFrameAnalyzer::Impl
{
    RefPtr<IEffectFactory> effectFactory;
    RefPtr<IEffectVideo> converter;
    mutable std::mutex mutex;
    std::vector<Hsv> previous;
    std::vector<Hsv> spare; // the buffer of the frame before last, reused for the next one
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
            VORLIX_THROW(FilterException,
                "Frame analyzer: no converter for pixel format " + std::to_string(frame->GetPixelFormat()));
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
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        current.swap(d->spare);
    }
    current.resize(std::size_t(width) * height);
    const float* reciprocal = reciprocals().of;
    Hsv* out = current.data();
    for (unsigned y = 0; y < height; ++y) {
        const std::uint8_t* line = pixels + std::ptrdiff_t(y) * stride;
        for (unsigned x = 0; x < width; ++x, ++out)
            *out = toHsv(line[4 * x], line[4 * x + 1], line[4 * x + 2], reciprocal);
    }

    std::lock_guard<std::mutex> lock(d->mutex);
    double score = 0.0;
    if (!d->previous.empty() && d->previousWidth == width && d->previousHeight == height && !current.empty()) {
        double sum = 0.0;
        // Summed a line at a time in single precision, the lines in double: exact enough, and fast.
        for (unsigned y = 0; y < height; ++y) {
            const Hsv* now = current.data() + std::size_t(y) * width;
            const Hsv* before = d->previous.data() + std::size_t(y) * width;
            float line = 0.f;
            for (unsigned x = 0; x < width; ++x) {
                float dh = std::fabs(now[x].h - before[x].h);
                dh = std::min(dh, 1.f - dh);
                line += 2.f * dh + std::fabs(now[x].s - before[x].s) + std::fabs(now[x].v - before[x].v);
            }
            sum += line;
        }
        score = sum / (3.0 * double(current.size()));
    }
    d->stats[bgra->GetTimeStamp()] = score;
    d->spare.swap(d->previous);
    d->previous.swap(current);
    d->previousWidth = width;
    d->previousHeight = height;
}

std::map<long long, double> DeltaHSVFrameAnalyzer::GetStatMap() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->stats;
}

} // namespace Vorlix::Proc
