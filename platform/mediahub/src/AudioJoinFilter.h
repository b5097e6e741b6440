#pragma once

#include <atomic>
#include <climits>
#include <deque>
#include <memory>
#include <vector>

#include "CompositionSamples.h"
#include "StreamBase.h"
#include "mediahub/IFilterJoin.h"

namespace Vorlix::Proc {

// Joins live audio inputs. The first input leads: each of its packets becomes one output packet with
// its stamps, into which the other inputs are mixed, placed by their own stamps and converted to its
// format. Once the first input has ended, what the others still deliver follows in blocks of their
// own. Cannot seek; never reads its inputs' durations.
class AudioJoinFilter final : public StreamBase<TIFilterJoin<IStreamAudio>, IDataAudio>
{
public:
    AudioJoinFilter();
    ~AudioJoinFilter() override;

    void AddInput(const RefPtr<IStreamAudio>& input, int level) override;
    int GetInputCount() const override;

    // Microseconds up to the end of what has been read.
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    bool GetSeekResult() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    class Resampler;
    // Samples of an input in the output format, placed at an output sample position.
    struct Chunk
    {
        long long start = 0;
        Samples::Planes samples;
    };
    struct Input
    {
        Input(RefPtr<IStreamAudio> stream, float weight);
        Input(Input&&) noexcept;
        Input& operator=(Input&&) noexcept;
        ~Input();

        RefPtr<IStreamAudio> stream;
        float weight = 1.0f;
        bool ended = false;
        std::deque<Chunk> chunks;
        // Everything before this output sample was handed out; LLONG_MIN before the first.
        long long consumed = LLONG_MIN;
        std::unique_ptr<Resampler> resampler;
    };

    RefPtr<IDataAudio> readLead(const RefPtr<IDataAudio>& packet);
    RefPtr<IDataAudio> readTail();
    // Reads one packet of the input into its chunks; false once the input has ended.
    bool pull(Input& input);
    void endResampling(Input& input);
    void place(Input& input, Samples::Planes samples, long long position);
    // Samples [from, from + count) of the input, silence where it has none; what lies before
    // from + count is dropped.
    Samples::Planes take(Input& input, long long from, unsigned count);
    static long long queuedEnd(const Input& input);
    long long snapped(long long position, long long to) const;

    std::vector<Input> m_inputs;
    Conf::SampleInfo m_info;
    // Output sample where the next packet continues, LLONG_MIN before the first.
    long long m_next = LLONG_MIN;
    std::atomic<long long> m_endUs {0};
};

} // namespace Vorlix::Proc
