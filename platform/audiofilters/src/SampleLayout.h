#pragma once

#include <cstddef>

#include <formatconf/SampleInfo.h>

namespace Vorlix::Proc {

// Bytes of one sample frame within one plane; 0 for an unknown format or layout.
inline std::size_t FrameBytes(const Conf::SampleInfo& info)
{
    const auto bytes = static_cast<std::size_t>(info.GetBytesPerSample());
    return info.IsPlanar() ? bytes : bytes * static_cast<std::size_t>(info.GetChannels());
}

inline int PlaneCount(const Conf::SampleInfo& info)
{
    return info.IsPlanar() ? info.GetChannels() : 1;
}

} // namespace Vorlix::Proc
