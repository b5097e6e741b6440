#pragma once

#include <vector>

#include <rtaudiosdl/AudioRendererSDL.h>
#include <rtaudiosdl/SoundBufferSDL20.h>

namespace Vorlix::Player {

// Reaches the ring filling of a renderer.
class AudioRendererSDLTestAccess
{
public:
    static bool Fill(AudioRendererSDL& r, AudioRendererSDL::Buffers half) { return r.FillSoundBuffer(half); }
    static SoundBufferSDL20* Buffer(AudioRendererSDL& r)
    {
        return dynamic_cast<SoundBufferSDL20*>(r.soundBuffer().get());
    }
    // `bytes` of the ring from its start, and its filled count.
    static std::vector<std::uint8_t> Ring(AudioRendererSDL& r, unsigned bytes, int* filled)
    {
        void* data = nullptr;
        unsigned size = 0;
        std::atomic<int>* counter = nullptr;
        if (Buffer(r)->Lock(0, bytes, &data, &size, &counter) != 0)
            return {};
        *filled = counter->load();
        const auto* begin = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(begin, begin + size);
    }
};

} // namespace Vorlix::Player
