#include "mediahub/IJoinFilterFactory.h"

#include <procbase/ImplNames.h>

#include "AudioJoinFilter.h"
#include "VideoMixer.h"

namespace Vorlix::Proc {

RefPtr<TIFilterJoin<IStreamAudio>> IJoinFilterFactory::CreateFilterJoinAudio(const std::string& implName) const
{
    if (implName != ImplNames::DEFAULT && implName != ImplNames::FFMPEG)
        return nullptr;
    return new AudioJoinFilter();
}

RefPtr<IVideoMixer> IJoinFilterFactory::CreateVideoMixer(const RefPtr<IStreamVideo>& main, const std::string& implName) const
{
    if (!main || (implName != ImplNames::DEFAULT && implName != ImplNames::FFMPEG))
        return nullptr;
    return new VideoMixer(main);
}

} // namespace Vorlix::Proc
