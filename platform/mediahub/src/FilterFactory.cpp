#include "FilterFactory.h"

#include <corebase/Exception.h>
#include <libSettings/SettingsFilters.h>
#include <procbase/ImplNames.h>

#include "AudioConverter.h"
#include "AudioFilters.h"
#include "VideoFilters.h"
#include "VoiceFilters.h"

namespace Vorlix::Proc {

namespace {

bool knownImplementation(const std::string& name)
{
    return name == ImplNames::DEFAULT || name == ImplNames::FFMPEG || name == ImplNames::OGL;
}

} // namespace

RefPtr<IFilterAudioConverter> FilterFactory::CreateAudioConverter(
    const RefPtr<IStreamAudio>& input, const std::string& implName) const
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "Audio converter without input");
    if (implName != ImplNames::DEFAULT && implName != ImplNames::FFMPEG)
        VORLIX_THROW(InvalidArgumentException, "No audio converter implementation " + implName);
    return new AudioConverter(input);
}

RefPtr<IStreamVideo> FilterFactory::CreateFilterVideo(
    const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    if (const auto* deinterlace = dynamic_cast<const SettingsDeinterlace*>(&settings))
        return new DeinterlaceFilter(input, *deinterlace);
    if (const auto* trimmer = dynamic_cast<const SettingsFilterDurationTrimmer*>(&settings))
        return new DurationTrimmerVideo(input, trimmer->duration);
    if (const auto* rate = dynamic_cast<const SettingsFilterFrameRate*>(&settings))
        return new FrameRateFilter(input, *rate);
    return CreateClipFilterVideo(input, settings, implName);
}

RefPtr<IStreamAudio> FilterFactory::CreateFilterAudio(
    const RefPtr<IStreamAudio>& input, const Settings& settings, const std::string& implName) const
{
    if (!input)
        return nullptr;
    // The voice effects run on the filter library and, for noise suppression, the speech preprocessor.
    if (implName == ImplNames::DEFAULT || implName == ImplNames::FFMPEG || implName == ImplNames::SPEEX) {
        if (RefPtr<IStreamAudio> voice = createVoiceFilter(input, settings))
            return voice;
    }
    if (!knownImplementation(implName))
        return nullptr;
    if (const auto* trimmer = dynamic_cast<const SettingsFilterDurationTrimmer*>(&settings))
        return new DurationTrimmerAudio(input, trimmer->duration);
    if (const auto* rechunker = dynamic_cast<const SettingsFilterAudioRechunker*>(&settings))
        return new AudioRechunker(input, rechunker->pieceDuration);
    return CreateClipFilterAudio(input, settings, implName);
}

RefPtr<IFilterEffectsVideo> FilterFactory::CreateEffectsVideo(
    const RefPtr<IStreamVideo>& input, const std::string& implName) const
{
    if (!input || !knownImplementation(implName))
        return nullptr;
    return new EffectsFilterVideo(input);
}

RefPtr<IStreamAudio> FilterFactory::CreateGeneratorAudio(const Settings& settings, const std::string& implName) const
{
    if (!knownImplementation(implName))
        return nullptr;
    if (const auto* generator = dynamic_cast<const SettingsAudioGenerator*>(&settings))
        return new AudioGenerator(*generator);
    return nullptr;
}

} // namespace Vorlix::Proc
