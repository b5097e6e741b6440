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

    // Removes `count` samples of every channel from `first` on (clamped to the block); the time stamp
    // and the duration stay as they are.
    virtual void EraseSamples(unsigned first, unsigned count) = 0;

    // The trims drop whole samples: floor(us x rate / 1e6) of them.
    void TrimStart(long long us) override;
    void TrimEnd(long long us) override;
    void TrimSpan(long long offsetUs, long long lengthUs) override;

protected:
    ~IDataAudio() override = default;
};

} // namespace Vorlix::Proc
