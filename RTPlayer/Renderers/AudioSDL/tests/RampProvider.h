#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include <rtengine/IAudioRenderer.h>

namespace Klipwerk::Test {

// Stereo signed 16-bit audio whose samples are never 0, so silence in a recording tells itself apart.
class RampProvider : public Vorlix::Player::IAudioDataProvider
{
public:
    RampProvider(int frequency, unsigned blockSamples, unsigned totalSamples);

    Vorlix::RefPtr<Vorlix::Proc::IDataAudio> GetAudioData() override;
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodecAudio> GetFormatCodec() const override;

    // Every sample value handed out so far would be, in order (interleaved channels).
    static std::int16_t SampleAt(std::size_t index);
    std::vector<std::int16_t> AllSamples() const;
    unsigned TotalSamples() const { return m_total; }
    int Reads() const { return m_reads; }
    unsigned SamplesRead() const { return m_next; }

private:
    int m_frequency;
    unsigned m_block;
    unsigned m_total;
    std::atomic<unsigned> m_next {0};
    std::atomic<int> m_reads {0};
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecAudio> m_codec;
};

// Counts readiness reports.
class ReadyCounter : public Vorlix::Player::IAudioRendererObserver
{
public:
    void ReadyForUse() override { ++count; }
    std::atomic<int> count {0};
};

} // namespace Klipwerk::Test
