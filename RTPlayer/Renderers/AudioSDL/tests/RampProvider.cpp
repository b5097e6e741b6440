#include "RampProvider.h"

#include <algorithm>
#include <cstring>

#include <formatconf/IFormatCodecAudio.h>
#include <framealloc/DataAudioFF.h>

namespace Klipwerk::Test {

using namespace Vorlix;

RampProvider::RampProvider(int frequency, unsigned blockSamples, unsigned totalSamples)
    : m_frequency(frequency)
    , m_block(blockSamples)
    , m_total(totalSamples)
    , m_codec(Conf::IFormatCodecAudio::Create())
{
    m_codec->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatS16, frequency, Conf::ChannelLayoutStereo));
}

std::int16_t RampProvider::SampleAt(std::size_t index)
{
    // 2 .. 30001, alternating sign per channel: never 0, and still not 0 after halving.
    const int magnitude = 2 + static_cast<int>(index % 30000);
    return static_cast<std::int16_t>(index % 2 == 0 ? magnitude : -magnitude);
}

RefPtr<Proc::IDataAudio> RampProvider::GetAudioData()
{
    ++m_reads;
    const unsigned first = m_next;
    if (first >= m_total)
        return nullptr;
    const unsigned count = std::min(m_block, m_total - first);
    RefPtr<Proc::IDataAudio> data = Proc::DataAudioFF::CreateBySampleCount(m_codec->GetSampleInfo(), count);
    auto* out = reinterpret_cast<std::int16_t*>(data->GetPlaneData(0));
    for (unsigned i = 0; i < count * 2; ++i)
        out[i] = SampleAt(static_cast<std::size_t>(first) * 2 + i);
    data->SetTimeStamp(static_cast<long long>(first) * 1000000 / m_frequency);
    m_next = first + count;
    return data;
}

RefPtr<const Conf::IFormatCodecAudio> RampProvider::GetFormatCodec() const
{
    return m_codec;
}

std::vector<std::int16_t> RampProvider::AllSamples() const
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(m_total) * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = SampleAt(i);
    return samples;
}

} // namespace Klipwerk::Test
