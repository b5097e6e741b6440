#include "playertest/SyntheticStreams.h"

#include <algorithm>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>

namespace Klipwerk::Test {

using namespace Vorlix;

FakeVideoFrame::FakeVideoFrame(long long timeStamp, long long duration, unsigned width, unsigned height, int index)
    : m_timeStamp(timeStamp)
    , m_duration(duration)
    , m_width(width)
    , m_height(height)
    , m_index(index)
{ }

RefPtr<Proc::IDataVideo> FakeVideoFrame::Clone() const
{
    return new FakeVideoFrame(m_timeStamp, m_duration, m_width, m_height, m_index);
}

SyntheticVideoStream::SyntheticVideoStream(const VideoSpec& spec)
    : m_spec(spec)
    , m_frameDuration(1000000 * spec.fpsDen / std::max(1LL, spec.fpsNum))
{
    if (spec.withCodec) {
        m_codec = Conf::IFormatCodecVideo::Create();
        m_codec->InitByFrameAspect(spec.width, spec.height, 1, 1);
        m_codec->SetFrameRate(spec.fpsNum, spec.fpsDen);
    }
}

int SyntheticVideoStream::readCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
}

std::vector<long long> SyntheticVideoStream::seekTargets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seeks;
}

void SyntheticVideoStream::clearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seeks.clear();
    m_reads = 0;
}

void SyntheticVideoStream::setPosition(long long time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next = static_cast<int>(std::clamp(time / m_frameDuration, 0LL, static_cast<long long>(m_spec.frameCount)));
}

long long SyntheticVideoStream::GetPosition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_next * m_frameDuration;
}

void SyntheticVideoStream::RequestSeek(long long time, const RefPtr<Proc::IStream>&)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seeks.push_back(time);
    if (time >= m_spec.failSeeksFrom || m_spec.failFirstSeeks > 0) {
        --m_spec.failFirstSeeks;
        VORLIX_THROW(RuntimeException, "seek beyond the end");
    }
    m_pendingSeek = time;
}

void SyntheticVideoStream::DoSeek()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pendingSeek == LLONG_MIN)
        return;
    long long frame = std::clamp(m_pendingSeek / m_frameDuration, 0LL, static_cast<long long>(m_spec.frameCount));
    frame -= frame % std::max(1, m_spec.seekGroup);
    if (m_spec.seekFloorFrame >= 0)
        frame = std::max(frame, static_cast<long long>(m_spec.seekFloorFrame));
    m_next = static_cast<int>(frame);
    m_pendingSeek = LLONG_MIN;
}

RefPtr<Proc::IDataVideo> SyntheticVideoStream::Read()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_reads;
    if (m_next >= m_spec.frameCount)
        return nullptr;
    const int index = m_next++;
    return new FakeVideoFrame(index * m_frameDuration, m_frameDuration, m_spec.width, m_spec.height, index);
}

SyntheticAudioStream::SyntheticAudioStream(const AudioSpec& spec)
    : m_spec(spec)
{
    m_codec = Conf::IFormatCodecAudio::Create();
    m_codec->SetSampleInfo(Conf::SampleInfo(spec.sampleFormat, spec.frequency, spec.channelLayout));
}

long long SyntheticAudioStream::blockDuration() const
{
    return static_cast<long long>(m_spec.blockSamples) * 1000000 / m_spec.frequency;
}

int SyntheticAudioStream::readCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
}

std::vector<long long> SyntheticAudioStream::seekTargets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seeks;
}

void SyntheticAudioStream::clearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seeks.clear();
    m_reads = 0;
}

void SyntheticAudioStream::setPosition(long long time)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_position = std::clamp(time, 0LL, m_spec.duration);
}

long long SyntheticAudioStream::GetPosition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

void SyntheticAudioStream::RequestSeek(long long time, const RefPtr<Proc::IStream>&)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seeks.push_back(time);
    m_pendingSeek = time;
}

void SyntheticAudioStream::DoSeek()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pendingSeek == LLONG_MIN)
        return;
    const long long block = blockDuration();
    m_position = std::clamp(m_pendingSeek / block * block, 0LL, m_spec.duration);
    m_pendingSeek = LLONG_MIN;
}

RefPtr<Proc::IDataAudio> SyntheticAudioStream::Read()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_reads;
    if (m_position >= m_spec.duration)
        return nullptr;
    RefPtr<Proc::IDataAudio> block = Proc::DataAudioFF::CreateBySampleCount(
        Conf::SampleInfo(m_spec.sampleFormat, m_spec.frequency, m_spec.channelLayout), m_spec.blockSamples);
    block->SetTimeStamp(m_position);
    m_position += block->GetDuration();
    return block;
}

} // namespace Klipwerk::Test
