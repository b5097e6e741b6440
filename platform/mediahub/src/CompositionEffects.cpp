#include "CompositionEffects.h"

#include <algorithm>
#include <cmath>

#include <corebase/Exception.h>
#include <procbase/FilterException.h>

#include <formatconf/PixFmt.h>

#include "CompositionPixels.h"
#include "EffectFrames.h"
#include "FrameAV.h"
#include "TransitionKinds.h"

namespace Vorlix::Proc {

namespace {

using EffectFrames::recordOf;

// Progress clamped to 0..1; a progress that is not a number counts as the start.
double progressOf(double progress)
{
    return progress > 0.0 ? std::min(progress, 1.0) : 0.0;
}

int weightOf(double progress)
{
    return static_cast<int>(std::lround(progressOf(progress) * 256.0));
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
        RefPtr<IDataVideo> result = Pixels::uninitialised(Conf::FrameInfo(outgoing->GetWidth(), outgoing->GetHeight()));
        Pixels::lerp(*result, *outgoing, *incoming, weightOf(progress));
        return result;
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

// A transition whose picture comes from one of the kinds' functions.
template <class Kind> class KindTransition final : public TransitionEffect
{
public:
    using Render = void (*)(const Kind&, const TransitionPixels::Target&, const TransitionPixels::View&,
        const TransitionPixels::View&, double);

    explicit KindTransition(Render render)
        : TransitionEffect(std::make_unique<Kind>())
        , m_render(render)
    { }
    RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const override
    {
        const Conf::FrameInfo info(outgoing->GetWidth(), outgoing->GetHeight());
        RefPtr<IDataVideo> in = incoming;
        if (incoming->GetWidth() != info.width || incoming->GetHeight() != info.height)
            in = Pixels::ownedBgra(incoming, info);
        RefPtr<IDataVideo> result = Pixels::uninitialised(info);
        const TransitionPixels::Target target(*result);
        const TransitionPixels::View a(static_cast<const IDataVideo&>(*outgoing));
        const TransitionPixels::View b(static_cast<const IDataVideo&>(*in));
        if (target.w > 0 && target.h > 0)
            m_render(static_cast<const Kind&>(settings()), target, a, b, progressOf(progress));
        return result;
    }

private:
    Render m_render;
};

template <class Kind>
RefPtr<TransitionEffect> kind(void (*render)(
    const Kind&, const TransitionPixels::Target&, const TransitionPixels::View&, const TransitionPixels::View&, double))
{
    return new KindTransition<Kind>(render);
}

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
    // Full-size BGRA layers are read as they are; the others are drawn onto copies first.
    auto readable = [&](const RefPtr<IDataVideo>& layer) {
        return layer->GetPixelFormat() == PixFmt::BGRA && layer->GetWidth() == info.width
            && layer->GetHeight() == info.height && !PlacedFrame::of(*layer);
    };
    RefPtr<IDataVideo> outgoing = readable(layers[out]) ? layers[out] : Pixels::ownedBgra(layers[out], info);
    RefPtr<IDataVideo> incoming = readable(layers[in]) ? layers[in] : Pixels::ownedBgra(layers[in], info);
    RefPtr<IDataVideo> result = mix(outgoing, incoming, GetProgress()(localTime));
    result->SetTimeStamp(layers[out]->GetTimeStamp());
    result->SetDuration(layers[out]->GetDuration());
    layers.pop_back();
    layers.back() = result;
}

RefPtr<TransitionEffect> createTransition(unsigned classId)
{
    namespace K = TransitionKinds;
    switch (classId) {
    case SettingsTransitionCrossfade::CLASS_ID:
        return new CrossfadeTransition();
    case SettingsTransitionFadeInFadeOut::CLASS_ID:
        return kind(&K::fadeInFadeOut);
    case SettingsTransitionWipe::CLASS_ID:
        return kind(&K::wipe);
    case SettingsTransitionSlide::CLASS_ID:
        return kind(&K::slide);
    case SettingsTransitionPush::CLASS_ID:
        return kind(&K::push);
    case SettingsTransitionKenBurns::CLASS_ID:
        return kind(&K::kenBurns);
    case SettingsTransitionBlur::CLASS_ID:
        return kind(&K::blur);
    case SettingsTransitionOrigamiPleats::CLASS_ID:
        return kind(&K::origamiPleats);
    case SettingsTransitionOrigamiValley::CLASS_ID:
        return kind(&K::origamiValley);
    case SettingsTransitionOrigamiFlips::CLASS_ID:
        return kind(&K::origamiFlips);
    case SettingsTransitionSmear::CLASS_ID:
        return kind(&K::smear);
    case SettingsTransitionBarnDoor::CLASS_ID:
        return kind(&K::barnDoor);
    case SettingsTransitionCircle::CLASS_ID:
        return kind(&K::circle);
    case SettingsTransitionSlidingDoor::CLASS_ID:
        return kind(&K::slidingDoor);
    case SettingsTransitionRadial::CLASS_ID:
        return kind(&K::radial);
    case SettingsTransitionMatrix::CLASS_ID:
        return kind(&K::matrix);
    case SettingsTransitionRipple::CLASS_ID:
        return kind(&K::ripple);
    case SettingsTransitionSnake::CLASS_ID:
        return kind(&K::snake);
    case SettingsTransitionZoom::CLASS_ID:
        return kind(&K::zoom);
    case SettingsTransitionScale::CLASS_ID:
        return kind(&K::scale);
    case SettingsTransitionBlinds::CLASS_ID:
        return kind(&K::blinds);
    case SettingsTransitionLens::CLASS_ID:
        return kind(&K::lens);
    case SettingsTransitionSpiral::CLASS_ID:
        return kind(&K::spiral);
    case SettingsTransitionDisintegrate::CLASS_ID:
        return kind(&K::disintegrate);
    case SettingsTransitionShatter::CLASS_ID:
        return kind(&K::shatter);
    case SettingsTransitionRippleSmooth::CLASS_ID:
        return kind(&K::rippleSmooth);
    case SettingsTransitionPinwheel::CLASS_ID:
        return kind(&K::pinwheel);
    case SettingsTransitionWaterbrush::CLASS_ID:
        return kind(&K::waterbrush);
    case SettingsTransitionRoll::CLASS_ID:
        return kind(&K::roll);
    case SettingsTransitionTwist::CLASS_ID:
        return kind(&K::twist);
    case SettingsTransitionPageturn::CLASS_ID:
        return kind(&K::pageturn);
    case SettingsTransitionCross::CLASS_ID:
        return kind(&K::cross);
    case SettingsTransitionPieces::CLASS_ID:
        return kind(&K::pieces);
    case SettingsTransitionPixels::CLASS_ID:
        return kind(&K::pixels);
    case SettingsTransitionFlash::CLASS_ID:
        return kind(&K::flash);
    case SettingsTransitionSpin::CLASS_ID:
        return kind(&K::spin);
    case SettingsTransitionCube::CLASS_ID:
        return kind(&K::cube);
    case SettingsTransitionPuzzle::CLASS_ID:
        return kind(&K::puzzle);
    case SettingsTransitionMosaic::CLASS_ID:
        return kind(&K::mosaic);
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
