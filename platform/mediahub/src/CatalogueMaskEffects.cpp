#include "CatalogueEffects.h"

#include "EffectFrames.h"

namespace Vorlix::Proc::CatalogueEffects {

RefPtr<IEffectVideo> createMaskEffect(unsigned)
{
    return nullptr;
}

} // namespace Vorlix::Proc::CatalogueEffects
