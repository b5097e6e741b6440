#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <libSettings/Settings.h>
#include <mediahub/IEffect.h>

namespace Vorlix::Proc {

// Effects of the media-source chains.
// The factory interface derives from it; its operations are implemented in src/ClipEffectFactory.cpp.
class IClipEffectFactory
{
public:
    // The video effects of the chains: SettingsFrameUploader, SettingsEffectTransform and
    // SettingsEffectVideoAlphaEnvelope. Null for another class id or implementation; `settings`
    // may be null.
    virtual RefPtr<IEffectVideo> CreateClipEffectVideo(
        unsigned classId, const std::string& implName, const Settings* settings) const;

    // Audio effects by class id (SettingsEffectAudioVolumeEnvelope). Null for another class id or
    // implementation; `settings` may be null.
    virtual RefPtr<IEffectAudio> CreateEffectAudio(
        unsigned classId, const std::string& implName, const Settings* settings) const;

protected:
    ~IClipEffectFactory() = default;
};

} // namespace Vorlix::Proc
