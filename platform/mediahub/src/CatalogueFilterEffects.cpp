#include "CatalogueEffects.h"

#include "EffectFrames.h"

namespace Vorlix::Proc::CatalogueEffects {

RefPtr<IEffectVideo> createFilterEffect(unsigned)
{
    return nullptr;
}

} // namespace Vorlix::Proc::CatalogueEffects
