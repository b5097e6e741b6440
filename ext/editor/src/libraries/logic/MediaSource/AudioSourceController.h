#pragma once

#include "Effect/Details/EffectListRequests.h"
#include "Media/Audio.h"
#include "MediaSource/BaseController.h"
#include "MediaSource/SourceController.h"
#include "StaticPreview/WaveformObject.h"

#include <formatconf/SampleInfo.h>
#include <procbase/IStreamAudio.h>

namespace Media {

// The audio chain of a media source: volume, timings (cut, speed, reverse), effects and the
// fade and volume envelope; and the waveform of its level preview.
class SourceController::AudioSourceController
    : public BaseController<Media::Audio, Vorlix::Proc::IStreamAudio, Vorlix::Conf::SampleInfo>
{
public:
    using Stream = Vorlix::RefPtr<Vorlix::Proc::IStreamAudio>;

    AudioSourceController();
    ~AudioSourceController() override;

    Stream buildStream(SourceType const* source, Vorlix::Conf::SampleInfo const& info, Stream const& stream,
        Media::Audio const* output, long long duration) override;
    StaticPreview::WaveformObject* generatePreview(
        SourceType const* source, Vorlix::Conf::SampleInfo const& info, Stream const& stream) override;

    Stream applyVolume(SourceType const* source, Stream const& stream) const;
    Stream applyTimings(SourceType const* source, Stream const& stream, long long duration) const;
    Stream applyEffects(Effect::EffectList const& list, Stream const& stream) const;
    Stream applyEnvelope(SourceType const* source, Stream const& stream, long long inputDuration) const;
};

} // namespace Media
