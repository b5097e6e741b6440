#pragma once

#include <vector>

#include <procbase/IStreamAudio.h>
#include <procbase/StreamImpl.h>

namespace Vorlix::Proc {

// An audio stream over interleaved samples held in memory, read in blocks of a fixed number of
// sample frames (the last one shorter). Time stamps count from 0; seeks land on the sample at or
// before the target.
class MemoryAudioStream : public StreamImpl<IStreamAudio>
{
public:
    // Throws Vorlix::InvalidArgumentException for a planar or unknown format or a zero block size.
    MemoryAudioStream(const Conf::SampleInfo& info, std::vector<std::uint8_t> interleaved, unsigned samplesPerBlock);

    // Sample frames held.
    long long GetSampleCount() const { return m_totalSamples; }
    // Reads so far, seeks included.
    int GetReadCount() const { return m_reads; }

    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    bool GetSeekResult() override;
    Core::Property GetStatistic() override;
    void Terminate() override;
    bool IsTerminated() const override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    Conf::SampleInfo m_info;
    RefPtr<Conf::IFormatCodecAudio> m_format;
    std::vector<std::uint8_t> m_data;
    std::size_t m_frameBytes;
    long long m_totalSamples;
    unsigned m_samplesPerBlock;
    long long m_position = 0;
    long long m_seekTarget = 0;
    bool m_terminated = false;
    int m_reads = 0;
};

} // namespace Vorlix::Proc
