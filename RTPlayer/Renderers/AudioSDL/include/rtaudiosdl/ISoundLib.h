#pragma once

#include <corebase/RefCountable.h>
#include <rtaudiosdl/ISoundBuffer.h>
#include <rtaudiosdl/SoundFormat.h>
#include <rtengine/IAudioRenderer.h>

namespace Vorlix::Player {

class ISoundLib : public virtual IRefCountable
{
public:
    virtual int SetCooperativeLevel(void* window, unsigned level) = 0;
    // Null when the buffer cannot be opened on the device.
    virtual RefPtr<ISoundBuffer> CreateSoundBuffer(const SoundBufferDesc* desc, IAudioRendererObserver* observer) = 0;

protected:
    ~ISoundLib() override = default;
};

} // namespace Vorlix::Player
