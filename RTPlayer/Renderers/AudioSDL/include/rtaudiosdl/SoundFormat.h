#pragma once

#include <cstdint>

namespace Vorlix::Player {

struct SoundFormat
{
    // 0 unsigned 8-bit, 1 signed 16-bit, 2 signed 32-bit, 3 32-bit float.
    std::int32_t sampleFormat = 0;
    std::uint16_t channels = 0;
    std::int32_t samplesPerSecond = 0;
    std::int32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t extra = 0;
};

struct SoundBufferDesc
{
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    const SoundFormat* format = nullptr;
};

} // namespace Vorlix::Player
