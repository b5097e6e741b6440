#pragma once

#include <deque>
#include <utility>
#include <vector>

namespace Vorlix::AudIO {

// Stamps the blocks of a recorded sample stream on a chronometer's time line. Stamps follow the
// sample count from the first block on, so the server's jitter never shows as gaps. When the
// count-based stamps stray from the chronometer's reading of when a block's first sample was recorded
// by more than the tolerance, on the same side, steadily (within the tolerance of each other) for a
// while (a sound card whose clock runs fast or slow against the chronometer, a sink whose latency
// changed), the count is re-anchored: the block gets its count-based stamp moved by the mean of those
// strays, and later blocks follow it. A wild reading, or readings that wander, never move the stamps.
// Not thread-safe.
class SampleStamps
{
public:
    // A stray has to last `confirmUs` of sound (and at least one block) before it moves the stamps.
    explicit SampleStamps(int sampleRate, long long toleranceUs = 20000, long long confirmUs = 30000);

    // The stamp of a block of `samples` (per channel) whose first sample the chronometer dates at
    // `recordedUs`; stamps are never below 0.
    long long Stamp(long long recordedUs, long long samples);
    // Samples stamped so far.
    long long Samples() const { return m_samples; }
    int Reanchors() const { return m_reanchors; }

private:
    int m_rate;
    long long m_tolerance;
    long long m_confirm;
    long long m_origin = -1;
    long long m_samples = 0;
    long long m_anchorSamples = 0;
    std::deque<std::pair<long long, long long>> m_strays; // stray, samples
    long long m_straySamples = 0;
    int m_reanchors = 0;
};

// SampleStamps with a settled start. The server's latency, which dates the first samples, is unknown
// or unsteady while a recording starts, and the first anchor is kept for as long as the card's clock
// keeps time. So the first blocks are held back until `readings` of them came with a known latency (or
// `holdUs` of sound is held), and the stamps are anchored on the median of what those blocks say of the
// start; the held blocks are then stamped back from it by their sample count. Not thread-safe.
class SettlingStamps
{
public:
    SettlingStamps(int sampleRate, int readings, long long holdUs, long long toleranceUs, long long confirmUs);
    explicit SettlingStamps(int sampleRate)
        : SettlingStamps(sampleRate, 8, 400000, 20000, 30000)
    { }

    // Takes a block of `samples` whose first sample the chronometer dates at `recordedUs`, `known` when
    // that date rests on the server's latency. Returns the stamps of the blocks stamped by this call,
    // oldest first: none while settling, then every held block and this one, later this one alone.
    std::vector<long long> Take(long long recordedUs, long long samples, bool known);
    // Settles at once on what is held (the recording stops) and returns the held blocks' stamps.
    std::vector<long long> Flush();

    bool Settled() const { return m_settled; }
    // Samples taken so far, held ones included.
    long long Samples() const { return m_stamps.Samples() + m_heldSamples; }
    int Reanchors() const { return m_stamps.Reanchors(); }

private:
    struct Held
    {
        long long recorded;
        long long before; // samples held before this block
        long long samples;
        bool known;
    };

    std::vector<long long> settle();

    SampleStamps m_stamps;
    int m_rate;
    int m_readings;
    long long m_hold;
    std::vector<Held> m_held;
    long long m_heldSamples = 0;
    int m_known = 0;
    bool m_settled = false;
};

// Keeps a stamped block stream contiguous, so that whoever counts its samples puts every block at its
// stamp: a block stamped later than where the stream has got to is preceded by silence, one stamped
// earlier loses its first samples (and later blocks, when it is too short). Differences of one sample
// are rounding. Not thread-safe.
class ContiguousSamples
{
public:
    explicit ContiguousSamples(int sampleRate);

    struct Placement
    {
        long long silence = 0; // samples of silence to go before the block
        long long drop = 0;    // samples to drop from the block's start
        long long stamp = 0;   // the stamp of the first sample kept (or of the silence)
    };
    // Where a block of `samples` stamped `stampUs` goes.
    Placement Place(long long stampUs, long long samples);

private:
    int m_rate;
    long long m_next = -1; // the next sample's position
    long long m_debt = 0;  // samples still to drop
    long long m_originAt = 0;
    long long m_originUs = 0; // stamps count from the first one
};

} // namespace Vorlix::AudIO
