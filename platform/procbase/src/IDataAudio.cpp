#include "procbase/IDataAudio.h"

#include <algorithm>

namespace Vorlix::Proc {

namespace {

// Whole samples in `us` at the block's rate, never more than it holds.
unsigned samplesIn(const IDataAudio& block, long long us)
{
    const int rate = block.GetSampleInfo().GetFrequency();
    if (us <= 0 || rate <= 0)
        return 0;
    const long long samples = static_cast<long long>(static_cast<long double>(us) * rate / 1000000.0L);
    return static_cast<unsigned>(std::min<long long>(samples, block.GetSampleCount()));
}

} // namespace

void IDataAudio::TrimStart(long long us)
{
    const long long cut = std::clamp(us, 0LL, std::max(0LL, GetDuration()));
    EraseSamples(0, samplesIn(*this, cut));
    IData::TrimStart(cut);
}

void IDataAudio::TrimEnd(long long us)
{
    const long long cut = std::clamp(us, 0LL, std::max(0LL, GetDuration()));
    const unsigned samples = samplesIn(*this, cut);
    EraseSamples(GetSampleCount() - samples, samples);
    IData::TrimEnd(cut);
}

void IDataAudio::TrimSpan(long long offsetUs, long long lengthUs)
{
    const long long duration = std::max(0LL, GetDuration());
    const long long offset = std::clamp(offsetUs, 0LL, duration);
    const long long cut = std::clamp(lengthUs, 0LL, duration - offset);
    const unsigned first = samplesIn(*this, offset);
    EraseSamples(first, std::min(samplesIn(*this, cut), GetSampleCount() - first));
    IData::TrimSpan(offset, cut);
}

} // namespace Vorlix::Proc
