#include "MediaSource/AudioSourceController.h"

#include "Effect/SettingsRequester.h"
#include "Envelope/Envelope.h"
#include "Types/Blob.h"

#include <boost/exception/diagnostic_information.hpp>
#include <formatconf/IFormatCodecAudio.h>
#include <glog/logging.h>
#include <libSettings/SettingsClip.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>
#include <procbase/TimeToProgress.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "MediaSource/CoreAccess.h"

namespace Media {

namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
using Vorlix::RefPtr;

namespace {

using Details::effects;
using Details::filters;
using Details::required;

int sampleRateOf(RefPtr<Proc::IStreamAudio> const& stream)
{
    RefPtr<Conf::IFormatCodecAudio const> const codec = stream->GetFormatCodec();
    if (!codec)
        return 0;
    Vorlix::Core::Property const tree = codec->GetProperty();
    if (Vorlix::Core::Property const* rate = tree.FindChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE)) {
        if (auto const value = rate->GetInt())
            return static_cast<int>(*value);
    }
    return codec->GetSampleInfo().GetFrequency();
}

} // namespace

SourceController::AudioSourceController::AudioSourceController()
    : PubSub::Agent("AudioSourceController")
{ }

SourceController::AudioSourceController::~AudioSourceController() = default;

SourceController::AudioSourceController::Stream SourceController::AudioSourceController::buildStream(
    SourceType const* source, Conf::SampleInfo const&, Stream const& stream, Media::Audio const*, long long duration)
{
    Stream current = applyVolume(source, stream);
    long long const inputDuration = stream->GetDuration();
    current = applyTimings(source, current, duration);
    current = applyEffects(source->effects, current);
    return applyEnvelope(source, current, inputDuration);
}

StaticPreview::WaveformObject* SourceController::AudioSourceController::generatePreview(
    SourceType const*, Conf::SampleInfo const&, Stream const& stream)
{
    long long const duration = stream->GetDuration();
    long long const rate = sampleRateOf(stream);
    long long const count = std::max(0LL, duration * rate / 1000000);
    // Bytes no sample reaches stay silent.
    Types::Blob blob;
    blob.fill('\0', static_cast<int>(count));
    try {
        stream->RequestSeek(0, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataAudio> buffer = stream->Read();
        long long filled = 0;
        while (count != 0 && buffer && filled < count) {
            long long const take = std::min<long long>(buffer->GetSampleCount(), count - filled);
            // One byte per sample of the level preview.
            std::uint8_t const* data = buffer->GetPlaneData(0);
            if (data && take > 0)
                std::memcpy(blob.data() + filled, data, static_cast<std::size_t>(take));
            filled += std::max(0LL, take);
            buffer = stream->Read();
        }
    } catch (std::exception const& error) {
        LOG(ERROR) << "Exception has been caught while generating waveform. Details: "
                   << boost::diagnostic_information(error);
    }
    // The object keeps a blob of its own through its copy.
    StaticPreview::WaveformObject const borrowed(&blob);
    return borrowed.clone();
}

SourceController::AudioSourceController::Stream SourceController::AudioSourceController::applyVolume(
    SourceType const* source, Stream const& stream) const
{
    if (source->volume == 100 && !source->volumeNormalize)
        return stream;
    Proc::SettingsFilterAudioVolume const volume(source->volume / 100.0, source->volumeNormalize);
    return required(filters().CreateFilterAudio(stream, volume, Proc::ImplNames::DEFAULT), "a volume filter");
}

SourceController::AudioSourceController::Stream SourceController::AudioSourceController::applyTimings(
    SourceType const* source, Stream const& stream, long long duration) const
{
    return Details::applyWindow(source, stream, stream->GetDuration(), duration, true);
}

// Unlike pictures, sound has effects of two kinds: plain ones gathered in one effects filter, and
// filters of their own, each of which closes that gathering.
SourceController::AudioSourceController::Stream SourceController::AudioSourceController::applyEffects(
    Effect::EffectList const& list, Stream const& stream) const
{
    Stream current = stream;
    RefPtr<Proc::IFilterEffectsAudio> open;
    for (Effect::Object const* effect : list) {
        Effect::SettingsRequester const requester(effect, Vorlix::Conf::FrameInfo {});
        // An effect the catalogue gave no settings for is left out.
        if (!requester.settings)
            continue;
        switch (effect->impl()) {
        case 0: {
            RefPtr<Proc::IEffectAudio> const made
                = effects().CreateEffectAudio(requester.settings->GetClassId(), Proc::ImplNames::DEFAULT, nullptr);
            if (!made) {
                LOG(ERROR) << "No audio effect for settings class " << requester.settings->GetClassId();
                break;
            }
            if (!open) {
                open = required(filters().CreateEffectsAudio(current, Proc::ImplNames::DEFAULT), "an effects filter");
                current = open;
            }
            made->SetSettings(*requester.settings);
            open->AddEffect(made);
            break;
        }
        case 1:
            // The answer names the implementation that runs the filter (the speech preprocessor for noise
            // suppression, the filter library for the other voice effects).
            current = required(
                filters().CreateFilterAudio(current, *requester.settings, requester.implName), "an audio filter");
            open = nullptr;
            break;
        default:
            break;
        }
    }
    return current;
}

SourceController::AudioSourceController::Stream SourceController::AudioSourceController::applyEnvelope(
    SourceType const* source, Stream const& stream, long long inputDuration) const
{
    if (source->fadeIn == 0 && source->fadeOut == 0 && !source->volumeEnvelope)
        return stream;
    RefPtr<Proc::IFilterEffectsAudio> const filter
        = required(filters().CreateEffectsAudio(stream, Proc::ImplNames::DEFAULT), "an effects filter");
    long long const length = filter->GetDuration();
    RefPtr<Proc::IEffectAudio> const effect
        = required(effects().CreateEffectAudio(
                       Proc::SettingsEffectAudioVolumeEnvelope::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr),
            "a volume envelope");
    Envelope::GainFunction gain = Envelope::fadeFunction(source->fadeIn * 1000, source->fadeOut * 1000);
    if (source->volumeEnvelope) {
        gain = Envelope::combine(gain,
            Envelope::envelopeFunction(
                source->from * 1000, inputDuration, (source->to - source->from) * 1000, source->volumeEnvelope));
    }
    effect->SetProgress(Proc::TimeToProgress(
        0, length, [gain](long long const& t, long long const& s, long long const& e) { return gain(t, s, e); }));
    filter->AddEffect(effect);
    return filter;
}

} // namespace Media
