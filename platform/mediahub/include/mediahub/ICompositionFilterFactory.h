#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <libSettings/Settings.h>
#include <mediahub/IAudioMixer.h>
#include <mediahub/ICompositionOutput.h>
#include <mediahub/IOverlayFilter.h>
#include <mediahub/ISmartMap.h>

namespace Vorlix::Proc {

// Filters of the composition graphs (smart maps, mixer, overlay filter, output chain).
// The factory interface derives from it; its operations are implemented in src/CompositionFilterFactory.cpp.
class ICompositionFilterFactory
{
public:
    // Null for an implementation it does not have.
    virtual RefPtr<ISmartMapVideo> CreateSmartMapVideo(const std::string& implName) const;
    virtual RefPtr<ISmartMapAudio> CreateSmartMapAudio(const std::string& implName) const;
    virtual RefPtr<IAudioMixer> CreateAudioMixer(const std::string& implName) const;
    // Null for a null input or an implementation it does not have.
    virtual RefPtr<IOverlayFilter> CreateOverlayFilter(
        const RefPtr<IStreamVideo>& input, const std::string& implName) const;
    // A cut controller of an output from SettingsFilterCutController; null for another record.
    virtual RefPtr<ICompositionCutController> CreateCompositionCutController(
        const Settings& settings, const std::string& implName) const;
    // A frame-rate filter from SettingsFilterFrameRate; null for a null input or another record.
    virtual RefPtr<ICompositionFrameRate> CreateCompositionFrameRate(
        const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const;
    // Filters of the output chain from a record: SettingsFrameUploader. Null otherwise.
    virtual RefPtr<IStreamVideo> CreateCompositionFilterVideo(
        const RefPtr<IStreamVideo>& input, const Settings& settings, const std::string& implName) const;

protected:
    ~ICompositionFilterFactory() = default;
};

} // namespace Vorlix::Proc
