#include "playeradapters/AudioOutputFactory.h"

#include <rtaudiosdl/AudioOutputDevice.h>

namespace Vorlix::Player {

RefPtr<IAudioOutputDevice> CreateAudioOutputDevice()
{
    return CreateRTAudioOutputDevice();
}

} // namespace Vorlix::Player
