#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <libSettings/Settings.h>
#include <mediahub/IClipStreams.h>

namespace Vorlix::Proc {

// Filters of the media-source chains (cut, speed, reverse, envelopes, volume).
// The factory interface derives from it; its operations are implemented in src/ClipFilterFactory.cpp.
class IClipFilterFactory
{
public:
    // A cut controller from SettingsFilterCutController; null for another record or implementation.
    virtual RefPtr<ICutController> CreateCutController(const Settings& settings, const std::string& implName) const;

    // Filters from SettingsFilterSpeedUp and SettingsFilterReverse (video and audio) and
    // SettingsFilterAudioVolume (audio). Null for a null input, another record or implementation.
    virtual RefPtr<IStreamVideo> CreateClipFilterVideo(
        const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const;
    virtual RefPtr<IStreamAudio> CreateClipFilterAudio(
        const RefPtr<IStreamAudio>& input, const Settings& settings, const std::string& implName) const;

    // Effects filters without effects yet. Null for a null input or an unknown implementation.
    virtual RefPtr<IClipEffectsVideo> CreateClipEffectsVideo(
        const RefPtr<IStreamVideo>& input, const std::string& implName) const;
    virtual RefPtr<IFilterEffectsAudio> CreateEffectsAudio(
        const RefPtr<IStreamAudio>& input, const std::string& implName) const;

protected:
    ~IClipFilterFactory() = default;
};

} // namespace Vorlix::Proc
