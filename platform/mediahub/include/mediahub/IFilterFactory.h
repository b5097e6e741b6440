#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <libSettings/Settings.h>
#include <mediahub/IClipFilterFactory.h>
#include <mediahub/ICompositionFilterFactory.h>
#include <mediahub/IFilterAudioConverter.h>
#include <mediahub/IFilterEffectsVideo.h>
#include <mediahub/IJoinFilterFactory.h>

namespace Vorlix::Proc {

// Builds processing filters over streams.
class IFilterFactory : public virtual IRefCountable,
                       public IClipFilterFactory,
                       public ICompositionFilterFactory,
                       public IJoinFilterFactory
{
public:
    // A converter over `input` (ImplNames::DEFAULT or ImplNames::FFMPEG). Throws
    // Vorlix::InvalidArgumentException for a null input or an implementation it does not have.
    virtual RefPtr<IFilterAudioConverter> CreateAudioConverter(
        const RefPtr<IStreamAudio>& input, const std::string& implName) const = 0;

    // A filter made from a settings record over `input`: SettingsDeinterlace,
    // SettingsFilterDurationTrimmer and SettingsFilterFrameRate for video; SettingsFilterDurationTrimmer
    // and SettingsFilterAudioRechunker for audio, and the voice effects of libSettings/SettingsAudio.h
    // (ImplNames::FFMPEG or ImplNames::SPEEX as well as DEFAULT; a record that leaves the sound as it is
    // gives `input` itself). Null for a null input, a record it has no filter for, or an implementation
    // it does not have.
    virtual RefPtr<IStreamVideo> CreateFilterVideo(
        const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const = 0;
    virtual RefPtr<IStreamAudio> CreateFilterAudio(
        const RefPtr<IStreamAudio>& input, const Settings& settings, const std::string& implName) const = 0;

    // An effect stream over `input` with no effects yet. Null for a null input.
    virtual RefPtr<IFilterEffectsVideo> CreateEffectsVideo(
        const RefPtr<IStreamVideo>& input, const std::string& implName) const = 0;

    // A stream without input made from a settings record (SettingsAudioGenerator). Null otherwise.
    virtual RefPtr<IStreamAudio> CreateGeneratorAudio(const Settings& settings, const std::string& implName) const = 0;

protected:
    ~IFilterFactory() override = default;
};

} // namespace Vorlix::Proc
