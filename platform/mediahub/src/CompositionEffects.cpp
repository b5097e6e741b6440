#include "CompositionEffects.h"

#include <algorithm>
#include <cmath>

#include <corebase/Exception.h>
#include <procbase/FilterException.h>

#include <formatconf/PixFmt.h>

#include "CompositionPixels.h"
#include "FrameAV.h"

namespace Vorlix::Proc {

namespace {

template <class Record> const Record& recordOf(const Settings& settings)
{
    const auto* record = dynamic_cast<const Record*>(&settings);
    if (!record)
        VORLIX_THROW(FilterException, "Settings of another effect");
    return *record;
}

int weightOf(double progress)
{
    return static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * 256.0));
}

Conf::FrameInfo largest(const std::vector<RefPtr<IDataVideo>>& layers)
{
    Conf::FrameInfo info;
    for (const auto& layer : layers) {
        info.width = std::max(info.width, layer->GetWidth());
        info.height = std::max(info.height, layer->GetHeight());
    }
    return info;
}

class CrossfadeTransition final : public TransitionEffect
{
public:
    CrossfadeTransition()
        : TransitionEffect(std::make_unique<SettingsTransitionCrossfade>())
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        Pixels::lerp(*outgoing, *outgoing, *incoming, weightOf(progress));
        return outgoing;
    }
    // Two BGRA pictures of one size mix straight into a new one, without copies of both first.
    void ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime) override
    {
        if (layers.size() < 2)
            return;
        const RefPtr<IDataVideo>& out = layers[layers.size() - 2];
        const RefPtr<IDataVideo>& in = layers.back();
        if (out->GetPixelFormat() != PixFmt::BGRA || in->GetPixelFormat() != PixFmt::BGRA
            || out->GetWidth() != in->GetWidth() || out->GetHeight() != in->GetHeight()) {
            TransitionEffect::ProcessLayers(layers, localTime);
            return;
        }
        // Square pixels, as the copies of the layers have. An outgoing picture of square pixels that
        // nothing else holds takes the mix itself.
        const Conf::FrameInfo info = out->GetFrameInfo();
        RefPtr<IDataVideo> result = info.aspectX == info.aspectY && Av::writableAlone(*out)
            ? out
            : Pixels::uninitialised(Conf::FrameInfo(out->GetWidth(), out->GetHeight()));
        Pixels::lerp(*result, *out, *in, weightOf(GetProgress()(localTime)));
        result->SetTimeStamp(out->GetTimeStamp());
        result->SetDuration(out->GetDuration());
        layers.pop_back();
        layers.back() = result;
    }
};

// Out to black over the first half, in from black over the second.
class FadeThroughBlackTransition final : public TransitionEffect
{
public:
    FadeThroughBlackTransition()
        : TransitionEffect(std::make_unique<SettingsTransitionFadeInFadeOut>())
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        if (progress < 0.5) {
            Pixels::darken(*outgoing, weightOf(1.0 - 2.0 * progress));
            return outgoing;
        }
        Pixels::darken(*incoming, weightOf(2.0 * progress - 1.0));
        return incoming;
    }
};

// The incoming picture shows where the edge has passed; a soft edge blends over smoothWidth pixels.
class WipeTransition final : public TransitionEffect
{
public:
    WipeTransition()
        : TransitionEffect(std::make_unique<SettingsTransitionWipe>())
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        const auto& wipe = static_cast<const SettingsTransitionWipe&>(settings());
        const int w = static_cast<int>(outgoing->GetWidth());
        const int h = static_cast<int>(outgoing->GetHeight());
        const bool horizontal
            = wipe.direction != SettingsTransitionWipe::Up && wipe.direction != SettingsTransitionWipe::Down;
        const int extent = horizontal ? w : h;
        const int soft = std::max(0, wipe.smoothWidth);
        // Distance of the edge from the side it starts at, soft part included.
        const double edge = std::clamp(progress, 0.0, 1.0) * (extent + soft);
        std::uint8_t* out = outgoing->GetPlaneData(0);
        const std::uint8_t* in = static_cast<const IDataVideo&>(*incoming).GetPlaneData(0);
        const int outStride = outgoing->GetLineSize(0);
        const int inStride = incoming->GetLineSize(0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int d = 0; // distance from the starting side
                switch (wipe.direction) {
                case SettingsTransitionWipe::Left:
                    d = w - 1 - x;
                    break;
                case SettingsTransitionWipe::Down:
                    d = y;
                    break;
                case SettingsTransitionWipe::Up:
                    d = h - 1 - y;
                    break;
                default:
                    d = x;
                    break;
                }
                const double reach = edge - d; // how far the edge has passed this pixel
                int weight = 0;
                if (reach >= soft + 1)
                    weight = 256;
                else if (reach > 0)
                    weight = soft > 0 ? static_cast<int>(reach * 256.0 / (soft + 1)) : 256;
                if (weight == 0)
                    continue;
                std::uint8_t* po = out + static_cast<std::ptrdiff_t>(y) * outStride + x * 4;
                const std::uint8_t* pi = in + static_cast<std::ptrdiff_t>(y) * inStride + x * 4;
                for (int c = 0; c < 4; ++c)
                    po[c] = static_cast<std::uint8_t>((po[c] * (256 - weight) + pi[c] * weight + 128) >> 8);
            }
        }
        return outgoing;
    }
};

void offsetOf(int direction, int w, int h, double amount, int* dx, int* dy)
{
    const int ox = static_cast<int>(std::lround(amount * w));
    const int oy = static_cast<int>(std::lround(amount * h));
    *dx = 0;
    *dy = 0;
    switch (direction) {
    case SettingsTransitionSlide::Left:
        *dx = ox;
        break;
    case SettingsTransitionSlide::Up:
        *dy = oy;
        break;
    case SettingsTransitionSlide::Down:
        *dy = -oy;
        break;
    case SettingsTransitionSlide::RightDown:
        *dx = -ox;
        *dy = -oy;
        break;
    case SettingsTransitionSlide::LeftDown:
        *dx = ox;
        *dy = -oy;
        break;
    case SettingsTransitionSlide::RightUp:
        *dx = -ox;
        *dy = oy;
        break;
    case SettingsTransitionSlide::LeftUp:
        *dx = ox;
        *dy = oy;
        break;
    default:
        *dx = -ox;
        break;
    }
}

// The incoming picture moves in from a side over the outgoing one.
class SlideTransition final : public TransitionEffect
{
public:
    SlideTransition()
        : TransitionEffect(std::make_unique<SettingsTransitionSlide>())
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        const auto& slide = static_cast<const SettingsTransitionSlide&>(settings());
        int dx = 0;
        int dy = 0;
        offsetOf(slide.direction, static_cast<int>(outgoing->GetWidth()), static_cast<int>(outgoing->GetHeight()),
            1.0 - std::clamp(progress, 0.0, 1.0), &dx, &dy);
        Pixels::sourceOver(*outgoing, *incoming, dx, dy);
        return outgoing;
    }
};

// The incoming picture pushes the outgoing one out; what neither covers is black.
class PushTransition final : public TransitionEffect
{
public:
    PushTransition()
        : TransitionEffect(std::make_unique<SettingsTransitionPush>())
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        const auto& push = static_cast<const SettingsTransitionPush&>(settings());
        const double p = std::clamp(progress, 0.0, 1.0);
        const int w = static_cast<int>(outgoing->GetWidth());
        const int h = static_cast<int>(outgoing->GetHeight());
        int slide = SettingsTransitionSlide::Right;
        switch (push.direction) {
        case SettingsTransitionPush::Left:
            slide = SettingsTransitionSlide::Left;
            break;
        case SettingsTransitionPush::Down:
            slide = SettingsTransitionSlide::Down;
            break;
        case SettingsTransitionPush::Up:
            slide = SettingsTransitionSlide::Up;
            break;
        default:
            break;
        }
        int inX = 0;
        int inY = 0;
        offsetOf(slide, w, h, 1.0 - p, &inX, &inY);
        int outX = 0;
        int outY = 0;
        offsetOf(slide, w, h, p, &outX, &outY);
        RefPtr<IDataVideo> result = Pixels::canvas(outgoing->GetFrameInfo(), false);
        Pixels::sourceOver(*result, *outgoing, -outX, -outY);
        Pixels::sourceOver(*result, *incoming, inX, inY);
        return result;
    }
};

} // namespace

void ImageBlenderEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsEffectImageBlender>(settings);
}

void ImageBlenderEffect::ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long)
{
    if (layers.size() < 2)
        return;
    RefPtr<IDataVideo> result = Pixels::composite(layers, largest(layers));
    layers.assign(1, result);
}

TransitionEffect::TransitionEffect(std::unique_ptr<Settings> settings)
    : m_settings(std::move(settings))
{ }

TransitionEffect::~TransitionEffect() = default;

void TransitionEffect::SetSettings(const Settings& settings)
{
    if (settings.GetClassId() != m_settings->GetClassId())
        VORLIX_THROW(FilterException, "Settings of another transition");
    m_settings = settings.Clone();
}

void TransitionEffect::ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime)
{
    if (layers.size() < 2)
        return;
    const std::size_t in = layers.size() - 1;
    const std::size_t out = in - 1;
    Conf::FrameInfo info;
    info.width = std::max(layers[out]->GetWidth(), layers[in]->GetWidth());
    info.height = std::max(layers[out]->GetHeight(), layers[in]->GetHeight());
    RefPtr<IDataVideo> outgoing = Pixels::ownedBgra(layers[out], info);
    RefPtr<IDataVideo> incoming = Pixels::ownedBgra(layers[in], info);
    RefPtr<IDataVideo> result = mix(outgoing, incoming, GetProgress()(localTime));
    layers.pop_back();
    layers.back() = result;
}

RefPtr<TransitionEffect> createTransition(unsigned classId)
{
    switch (classId) {
    case SettingsTransitionCrossfade::CLASS_ID:
        return new CrossfadeTransition();
    case SettingsTransitionFadeInFadeOut::CLASS_ID:
        return new FadeThroughBlackTransition();
    case SettingsTransitionWipe::CLASS_ID:
        return new WipeTransition();
    case SettingsTransitionSlide::CLASS_ID:
        return new SlideTransition();
    case SettingsTransitionPush::CLASS_ID:
        return new PushTransition();
    default:
        return nullptr;
    }
}

void AudioMixerEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsEffectAudioMixer>(settings);
}

void AudioMixerEffect::ProcessLayers(std::vector<Layer>& layers, long long, long long)
{
    if (layers.size() < 2)
        return;
    Layer sum = std::move(layers.front());
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const Layer& layer = layers[i];
        for (std::size_t c = 0; c < sum.planes.size() && c < layer.planes.size(); ++c) {
            for (std::size_t s = 0; s < sum.planes[c].size() && s < layer.planes[c].size(); ++s)
                sum.planes[c][s] += layer.planes[c][s];
        }
        sum.coveredFrom = std::min(sum.coveredFrom, layer.coveredFrom);
        sum.coveredTo = std::max(sum.coveredTo, layer.coveredTo);
    }
    layers.assign(1, std::move(sum));
}

void AudioCrossfadeEffect::SetSettings(const Settings& settings)
{
    m_settings = recordOf<SettingsEffectAudioCrossfade>(settings);
}

void AudioCrossfadeEffect::ProcessLayers(std::vector<Layer>& layers, long long localStart, long long localEnd)
{
    if (layers.size() < 2)
        return;
    Layer incoming = std::move(layers.back());
    layers.pop_back();
    Layer& outgoing = layers.back();
    const std::size_t count = outgoing.planes.empty() ? 0 : outgoing.planes.front().size();
    for (std::size_t s = 0; s < count; ++s) {
        const long long local = count > 0
            ? localStart + static_cast<long long>((localEnd - localStart) * static_cast<double>(s) / count)
            : localStart;
        const double p = std::clamp(GetProgress()(local), 0.0, 1.0);
        const double gainIn = m_settings.equalPower ? std::sin(p * M_PI / 2.0) : p;
        const double gainOut = m_settings.equalPower ? std::cos(p * M_PI / 2.0) : 1.0 - p;
        for (std::size_t c = 0; c < outgoing.planes.size(); ++c) {
            const float in = c < incoming.planes.size() && s < incoming.planes[c].size() ? incoming.planes[c][s] : 0.0f;
            outgoing.planes[c][s] = static_cast<float>(outgoing.planes[c][s] * gainOut + in * gainIn);
        }
    }
    outgoing.coveredFrom = std::min(outgoing.coveredFrom, incoming.coveredFrom);
    outgoing.coveredTo = std::max(outgoing.coveredTo, incoming.coveredTo);
}

} // namespace Vorlix::Proc
