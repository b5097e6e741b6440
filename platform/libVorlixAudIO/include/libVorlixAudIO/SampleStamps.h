#pragma once

namespace Vorlix::AudIO {

// Stamps the blocks of a recorded sample stream on a chronometer's time line. Stamps follow the
// sample count from the first block on, so the server's jitter never shows as gaps. When a block's
// count-based stamp strays from the chronometer's reading of when its first sample was recorded by
// more than the tolerance (a sound card whose clock runs fast or slow against the chronometer), the
// count is re-anchored on that reading: the block gets the chronometer's time and later blocks
// follow it. Not thread-safe.
class SampleStamps
{
public:
    explicit SampleStamps(int sampleRate, long long toleranceUs = 20000);

    // The stamp of a block of `samples` (per channel) whose first sample the chronometer dates at
    // `recordedUs`; stamps are never below 0.
    long long Stamp(long long recordedUs, long long samples);
    // Samples stamped so far.
    long long Samples() const { return m_samples; }
    int Reanchors() const { return m_reanchors; }

private:
    int m_rate;
    long long m_tolerance;
    long long m_origin = -1;
    long long m_samples = 0;
    long long m_anchorSamples = 0;
    int m_reanchors = 0;
};

} // namespace Vorlix::AudIO
