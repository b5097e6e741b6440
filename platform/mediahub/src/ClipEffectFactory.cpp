#include "mediahub/IClipEffectFactory.h"

#include <procbase/ImplNames.h>

#include "ClipEffects.h"

namespace Vorlix::Proc {

namespace {

bool knownImplementation(const std::string& name)
{
    return name == ImplNames::DEFAULT || name == ImplNames::OGL || name == ImplNames::FFMPEG;
}

} // namespace

RefPtr<IEffectVideo> IClipEffectFactory::CreateClipEffectVideo(
    unsigned classId, const std::string& implName, const Settings* settings) const
{
    if (!knownImplementation(implName))
        return nullptr;
    RefPtr<IEffectVideo> effect;
    switch (classId) {
    case SettingsFrameUploader::CLASS_ID:
        effect = new FrameUploaderEffect();
        break;
    case SettingsEffectTransform::CLASS_ID:
        effect = new TransformEffect();
        break;
    case SettingsEffectVideoAlphaEnvelope::CLASS_ID:
        effect = new AlphaEnvelopeEffect();
        break;
    default:
        return nullptr;
    }
    if (settings)
        effect->SetSettings(*settings);
    return effect;
}

RefPtr<IEffectAudio> IClipEffectFactory::CreateEffectAudio(
    unsigned classId, const std::string& implName, const Settings* settings) const
{
    if (!knownImplementation(implName))
        return nullptr;
    RefPtr<IEffectAudio> effect;
    switch (classId) {
    case SettingsEffectAudioVolumeEnvelope::CLASS_ID:
        effect = new AudioVolumeEnvelopeEffect();
        break;
    default:
        return nullptr;
    }
    if (settings)
        effect->SetSettings(*settings);
    return effect;
}

} // namespace Vorlix::Proc
