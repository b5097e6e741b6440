#include "FilterFactory.h"

#include <corebase/Exception.h>
#include <procbase/ImplNames.h>

#include "AudioConverter.h"

namespace Vorlix::Proc {

RefPtr<IFilterAudioConverter> FilterFactory::CreateAudioConverter(
    const RefPtr<IStreamAudio>& input, const std::string& implName) const
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "Audio converter without input");
    if (implName != ImplNames::DEFAULT && implName != ImplNames::FFMPEG)
        VORLIX_THROW(InvalidArgumentException, "No audio converter implementation " + implName);
    return new AudioConverter(input);
}

} // namespace Vorlix::Proc
