#include "mediahub/IJoinFilterFactory.h"

#include <procbase/ImplNames.h>

#include "AudioJoinFilter.h"

namespace Vorlix::Proc {

RefPtr<TIFilterJoin<IStreamAudio>> IJoinFilterFactory::CreateFilterJoinAudio(const std::string& implName) const
{
    if (implName != ImplNames::DEFAULT && implName != ImplNames::FFMPEG)
        return nullptr;
    return new AudioJoinFilter();
}

} // namespace Vorlix::Proc
