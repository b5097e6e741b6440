#include "rtaudiosdl/SoundLibSDL20.h"

#include "rtaudiosdl/SoundBufferSDL20.h"

namespace Vorlix::Player {

int SoundLibSDL20::SetCooperativeLevel(void*, unsigned)
{
    return 0;
}

RefPtr<ISoundBuffer> SoundLibSDL20::CreateSoundBuffer(const SoundBufferDesc* desc, IAudioRendererObserver* observer)
{
    if (!desc)
        return nullptr;
    RefPtr<SoundBufferSDL20> buffer(new SoundBufferSDL20(*desc, observer));
    if (!buffer->IsOpen())
        return nullptr;
    return buffer;
}

namespace PVImplSDL20 {

RefPtr<ISoundLib> CreateSoundLib()
{
    return RefPtr<ISoundLib>(new SoundLibSDL20);
}

} // namespace PVImplSDL20

} // namespace Vorlix::Player
