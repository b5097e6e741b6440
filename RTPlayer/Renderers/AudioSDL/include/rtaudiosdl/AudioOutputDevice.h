#pragma once

#include <rtaudiosdl/IAudioOutputDevice.h>

namespace Vorlix::Player {

class AudioRendererSDL;

// Owns one SDL audio renderer and hands it out as renderer and as volume control.
class AudioOutputDevice final : public RefCountImpl<IAudioOutputDevice>
{
public:
    AudioOutputDevice();
    ~AudioOutputDevice() override;

    RefPtr<IAudioRendererControl> GetControl() override;
    RefPtr<IAudioRenderer> GetRenderer() override;

private:
    RefPtr<AudioRendererSDL> m_renderer;
};

// A new SDL audio output. Throws DeviceAudioError when SDL's sound library is unavailable.
RefPtr<IAudioOutputDevice> CreateRTAudioOutputDevice();

} // namespace Vorlix::Player
