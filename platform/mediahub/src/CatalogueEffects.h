#pragma once

#include "mediahub/IEffect.h"

// The catalogue's video effects by the class id of their settings record; null for another id.
namespace Vorlix::Proc::CatalogueEffects {

// Colour, keys and the vertical-video fix (CatalogueColourEffects.cpp).
RefPtr<IEffectVideo> createColourEffect(unsigned classId);
// Blurs, sharpening, edges, lenses and textures on the filter library (CatalogueFilterEffects.cpp).
RefPtr<IEffectVideo> createFilterEffect(unsigned classId);
// Effects in plain code: geometry, cells, paintings and prints (CataloguePlainEffects.cpp).
RefPtr<IEffectVideo> createPlainEffect(unsigned classId);
// Effects that expand a preset into pictures: flying objects, bokeh, pop art, sub-frames, lens flare,
// light leaks, vignette and colour filters (CataloguePictureEffects.cpp).
RefPtr<IEffectVideo> createPictureEffect(unsigned classId);
// The conceal and highlight masks (CatalogueMaskEffects.cpp).
RefPtr<IEffectVideo> createMaskEffect(unsigned classId);

} // namespace Vorlix::Proc::CatalogueEffects
