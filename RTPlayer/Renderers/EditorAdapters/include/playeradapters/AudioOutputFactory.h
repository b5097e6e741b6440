#pragma once

#include <rtaudiosdl/IAudioOutputDevice.h>

namespace Vorlix::Player {

// A new audio output device for the editor's players (SDL underneath). Throws DeviceAudioError
// when no sound library can be opened.
RefPtr<IAudioOutputDevice> CreateAudioOutputDevice();

} // namespace Vorlix::Player
