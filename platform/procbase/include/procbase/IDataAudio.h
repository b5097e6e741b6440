#pragma once

#include <cstddef>
#include <cstdint>

#include <formatconf/SampleInfo.h>
#include <procbase/IData.h>

namespace Vorlix::Proc {

// A block of audio samples; interleaved formats have one plane, planar formats one per channel.
class IDataAudio : public virtual IData
{
public:
    virtual Conf::SampleInfo GetSampleInfo() const = 0;
    // Samples per channel.
    virtual unsigned GetSampleCount() const = 0;
    virtual int GetPlaneCount() const = 0;
    // Null for a plane that does not exist.
    virtual std::uint8_t* GetPlaneData(int plane) = 0;
    virtual const std::uint8_t* GetPlaneData(int plane) const = 0;
    // Bytes in one plane.
    virtual std::size_t GetPlaneSize() const = 0;

    // Silence over the whole block.
    virtual void Clear() = 0;
    // A deep copy with the same time stamp and duration.
    virtual RefPtr<IDataAudio> Clone() const = 0;

protected:
    ~IDataAudio() override = default;
};

} // namespace Vorlix::Proc
