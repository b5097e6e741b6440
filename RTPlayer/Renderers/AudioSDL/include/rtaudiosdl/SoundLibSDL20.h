#pragma once

#include <rtaudiosdl/ISoundLib.h>

namespace Vorlix::Player {

// The sound library over SDL's single legacy audio device: opening a buffer closes the previous one.
class SoundLibSDL20 final : public RefCountImpl<ISoundLib>
{
public:
    int SetCooperativeLevel(void* window, unsigned level) override;
    RefPtr<ISoundBuffer> CreateSoundBuffer(const SoundBufferDesc* desc, IAudioRendererObserver* observer) override;
};

namespace PVImplSDL20 {
RefPtr<ISoundLib> CreateSoundLib();
} // namespace PVImplSDL20

} // namespace Vorlix::Player
