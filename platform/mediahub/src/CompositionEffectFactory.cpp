#include "mediahub/ICompositionEffectFactory.h"

#include <procbase/ImplNames.h>

#include "CompositionEffects.h"

namespace Vorlix::Proc {

namespace {

bool knownImplementation(const std::string& name)
{
    return name == ImplNames::DEFAULT || name == ImplNames::FFMPEG || name == ImplNames::OGL;
}

} // namespace

RefPtr<IEffectVideo> ICompositionEffectFactory::CreateCompositionEffectVideo(
    unsigned classId, const std::string& implName, const Settings* settings) const
{
    if (!knownImplementation(implName))
        return nullptr;
    RefPtr<IEffectVideo> effect;
    if (classId == SettingsEffectImageBlender::CLASS_ID)
        effect = new ImageBlenderEffect();
    else
        effect = createTransition(classId);
    if (effect && settings)
        effect->SetSettings(*settings);
    return effect;
}

RefPtr<IEffectAudio> ICompositionEffectFactory::CreateCompositionEffectAudio(
    unsigned classId, const std::string& implName, const Settings* settings) const
{
    if (!knownImplementation(implName))
        return nullptr;
    RefPtr<IEffectAudio> effect;
    if (classId == SettingsEffectAudioMixer::CLASS_ID)
        effect = new AudioMixerEffect();
    else if (classId == SettingsEffectAudioCrossfade::CLASS_ID)
        effect = new AudioCrossfadeEffect();
    if (effect && settings)
        effect->SetSettings(*settings);
    return effect;
}

} // namespace Vorlix::Proc
