#pragma once

#include <vector>

#include <formatconf/SampleInfo.h>
#include <procbase/IDataAudio.h>
#include <procbase/IStreamAudio.h>

// Sample work of the composition graphs: blocks as planar float and back.
namespace Vorlix::Proc::Samples {

using Planes = std::vector<std::vector<float>>;

// The block's samples as one float plane per channel, in -1..1.
Planes toPlanes(const IDataAudio& block);
// A new block of `info` holding the planes' first `count` samples (missing channels are silent,
// values clipped to the format's range).
RefPtr<IDataAudio> fromPlanes(const Planes& planes, unsigned count, const Conf::SampleInfo& info);
// `channels` planes of `count` silent samples.
Planes silence(int channels, unsigned count);
// Adds `samples` weighted by `weight` into `sum`, channel by channel, as far as both reach. Sums may
// leave -1..1; fromPlanes clips them, so a mix saturates instead of wrapping.
void mixInto(Planes& sum, const Planes& samples, float weight);

// Microseconds as samples at `rate` and back, both rounded to the nearest.
long long samplesOf(long long us, int rate);
long long microsOf(long long samples, int rate);

} // namespace Vorlix::Proc::Samples

namespace Vorlix::Proc::Samples {

// Reads a stream as planar float of a rate and layout, by sample position: forward reading goes
// on where it stopped, any other position seeks the stream first.
class Cursor
{
public:
    Cursor(RefPtr<IStreamAudio> stream, const Conf::SampleInfo& target);
    ~Cursor();

    // Samples [from, to) of the stream; silence where it has none.
    Planes fetch(long long from, long long to);
    // The next fetch seeks.
    void invalidate() { m_needSeek = true; }
    void releaseInternalData();
    const RefPtr<IStreamAudio>& stream() const { return m_stream; }

    long long samplesOf(long long us) const;
    long long microsOf(long long samples) const;

private:
    RefPtr<IStreamAudio> m_stream;
    RefPtr<IStreamAudio> m_converted;
    Conf::SampleInfo m_target;
    Planes m_fifo;
    long long m_fifoStart = 0;
    bool m_needSeek = true;
    bool m_primed = false;
    bool m_ended = false;
};

} // namespace Vorlix::Proc::Samples
