#pragma once

#include <procbase/IDataAudio.h>

namespace Vorlix::Proc {

// Audio blocks with their own sample memory.
class DataAudioFF
{
public:
    // A new silent block of `sampleCount` samples per channel, time stamp 0, duration from the frequency.
    // Throws Vorlix::InvalidArgumentException for an incomplete sample description.
    static RefPtr<IDataAudio> CreateBySampleCount(const Conf::SampleInfo& sampleInfo, unsigned sampleCount);
};

} // namespace Vorlix::Proc
