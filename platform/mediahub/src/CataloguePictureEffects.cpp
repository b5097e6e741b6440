#include "CatalogueEffects.h"

#include "EffectFrames.h"

namespace Vorlix::Proc::CatalogueEffects {

RefPtr<IEffectVideo> createPictureEffect(unsigned)
{
    return nullptr;
}

} // namespace Vorlix::Proc::CatalogueEffects
