#include "audiofilters/MemoryAudioStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <corebase/Exception.h>

#include <framealloc/DataAudioFF.h>

#include "SampleLayout.h"

namespace Vorlix::Proc {

MemoryAudioStream::MemoryAudioStream(
    const Conf::SampleInfo& info, std::vector<std::uint8_t> interleaved, unsigned samplesPerBlock)
    : m_info(info)
    , m_format(Conf::IFormatCodecAudio::Create())
    , m_data(std::move(interleaved))
    , m_frameBytes(FrameBytes(info))
    , m_totalSamples(0)
    , m_samplesPerBlock(samplesPerBlock)
{
    if (info.IsPlanar() || m_frameBytes == 0 || info.GetFrequency() <= 0 || samplesPerBlock == 0)
        VORLIX_THROW(InvalidArgumentException, "Memory audio stream needs an interleaved format and a block size");
    m_totalSamples = static_cast<long long>(m_data.size() / m_frameBytes);
    m_format->SetSampleInfo(info);
}

void MemoryAudioStream::Initialize(const Core::Property&)
{ }

Core::Property MemoryAudioStream::GetSettings() const
{
    return Core::Property("memory_audio");
}

long long MemoryAudioStream::GetDuration() const
{
    return m_totalSamples * 1000000 / m_info.GetFrequency();
}

long long MemoryAudioStream::GetPosition()
{
    return m_position * 1000000 / m_info.GetFrequency();
}

void MemoryAudioStream::RequestSeek(long long time, const RefPtr<IStream>&)
{
    m_seekTarget = std::clamp<long long>(time, 0, GetDuration());
}

void MemoryAudioStream::DoSeek()
{
    m_position = std::min(m_totalSamples, m_seekTarget * m_info.GetFrequency() / 1000000);
    m_terminated = false;
}

bool MemoryAudioStream::GetSeekResult()
{
    return true;
}

Core::Property MemoryAudioStream::GetStatistic()
{
    return Core::Property("statistic");
}

void MemoryAudioStream::Terminate()
{
    m_terminated = true;
}

bool MemoryAudioStream::IsTerminated() const
{
    return m_terminated;
}

void MemoryAudioStream::ReleaseInternalData()
{ }

RefPtr<IDataAudio> MemoryAudioStream::Read()
{
    ++m_reads;
    if (m_terminated || m_position >= m_totalSamples)
        return nullptr;
    const auto count = static_cast<unsigned>(std::min<long long>(m_samplesPerBlock, m_totalSamples - m_position));
    RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(m_info, count);
    std::memcpy(block->GetPlaneData(0), m_data.data() + m_position * m_frameBytes, count * m_frameBytes);
    block->SetTimeStamp(m_position * 1000000 / m_info.GetFrequency());
    block->SetDuration((m_position + count) * 1000000 / m_info.GetFrequency() - block->GetTimeStamp());
    m_position += count;
    return block;
}

RefPtr<const Conf::IFormatCodecAudio> MemoryAudioStream::GetFormatCodec() const
{
    return m_format;
}

} // namespace Vorlix::Proc
