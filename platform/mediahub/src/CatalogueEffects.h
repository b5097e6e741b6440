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

} // namespace Vorlix::Proc::CatalogueEffects
