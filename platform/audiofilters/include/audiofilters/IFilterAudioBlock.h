#pragma once

#include <string>

#include <procbase/IStreamAudio.h>

namespace Vorlix::Proc {

// An audio stream that regroups its input's samples into blocks of a fixed duration, counted from the
// first read after construction or a seek; the last block may be shorter and no empty block is
// delivered. A duration of 0 or less passes the input's blocks on unchanged.
class IFilterAudioBlock : public virtual IStreamAudio
{
public:
    // Settings key of the block duration (microseconds) for Initialize.
    static constexpr const char* TAG_BLOCK_DURATION = "block_duration";

    virtual void SetBlockDuration(long long durationUs) = 0;
    virtual long long GetBlockDuration() const = 0;
    virtual RefPtr<IStreamAudio> GetInput() const = 0;

protected:
    ~IFilterAudioBlock() override = default;
};

// ImplNames::DEFAULT only. Throws Vorlix::InvalidArgumentException for a null input or another name.
RefPtr<IFilterAudioBlock> CreateAudioBlockFilter(const RefPtr<IStreamAudio>& input, const std::string& implName);

} // namespace Vorlix::Proc
