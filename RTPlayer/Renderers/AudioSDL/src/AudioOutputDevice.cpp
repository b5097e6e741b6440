#include "rtaudiosdl/AudioOutputDevice.h"

#include "rtaudiosdl/AudioRendererSDL.h"

namespace Vorlix::Player {

AudioOutputDevice::AudioOutputDevice()
    : m_renderer(new AudioRendererSDL)
{ }

AudioOutputDevice::~AudioOutputDevice() = default;

RefPtr<IAudioRendererControl> AudioOutputDevice::GetControl()
{
    return RefPtr<IAudioRendererControl>(m_renderer.get());
}

RefPtr<IAudioRenderer> AudioOutputDevice::GetRenderer()
{
    return RefPtr<IAudioRenderer>(m_renderer.get());
}

RefPtr<IAudioOutputDevice> CreateRTAudioOutputDevice()
{
    return RefPtr<IAudioOutputDevice>(new AudioOutputDevice);
}

} // namespace Vorlix::Player
