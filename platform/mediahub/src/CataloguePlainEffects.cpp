#include "CatalogueEffects.h"

#include "EffectFrames.h"

namespace Vorlix::Proc::CatalogueEffects {

RefPtr<IEffectVideo> createPlainEffect(unsigned)
{
    return nullptr;
}

} // namespace Vorlix::Proc::CatalogueEffects
