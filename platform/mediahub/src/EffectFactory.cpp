#include "EffectFactory.h"

#include <procbase/ImplNames.h>

#include "CatalogueEffects.h"
#include "Effects.h"

namespace Vorlix::Proc {

RefPtr<IEffectVideo> EffectFactory::CreateEffectVideo(
    unsigned classId, const std::string& implName, const Settings* settings) const
{
    // Every implementation name runs on the processor here.
    if (implName != ImplNames::DEFAULT && implName != ImplNames::OGL && implName != ImplNames::FFMPEG)
        return nullptr;
    RefPtr<IEffectVideo> effect;
    switch (classId) {
    case SettingsEffectFlip::CLASS_ID:
        effect = new FlipEffect();
        break;
    case SettingsEffectTranspose::CLASS_ID:
        effect = new TransposeEffect();
        break;
    case SettingsResizer::CLASS_ID:
        effect = new ResizeEffect();
        break;
    case SettingsFrameDownloader::CLASS_ID:
        effect = new FrameDownloaderEffect();
        break;
    case SettingsEffectStabilizer::CLASS_ID:
        effect = new StabilizerEffect();
        break;
    case SettingsColorspaceConverter::CLASS_ID:
        effect = new ColorspaceConverterEffect();
        break;
    default:
        effect = CatalogueEffects::createColourEffect(classId);
        if (!effect)
            effect = CatalogueEffects::createFilterEffect(classId);
        if (!effect)
            effect = CatalogueEffects::createPlainEffect(classId);
        if (!effect)
            effect = CatalogueEffects::createPictureEffect(classId);
        if (!effect)
            effect = CatalogueEffects::createMaskEffect(classId);
        if (!effect)
            return CreateClipEffectVideo(classId, implName, settings);
    }
    if (settings)
        effect->SetSettings(*settings);
    return effect;
}

} // namespace Vorlix::Proc
