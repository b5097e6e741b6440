#include "libVorlixAudIO/RecordingStream.h"

#include <climits>

#include <formatconf/IFormatCodecAudio.h>
#include <procbase/ProcException.h>

#include "libVorlixAudIO/AudioReader.h"

namespace Vorlix::AudIO {

RefPtr<RecordingStream> RecordingStream::Create(std::shared_ptr<AudioReader> reader)
{
    if (!reader)
        VORLIX_THROW(InvalidArgumentException, "A recording stream needs a reader");
    return new RecordingStream(std::move(reader));
}

RecordingStream::RecordingStream(std::shared_ptr<AudioReader> reader)
    : m_reader(std::move(reader))
    , m_position(0)
{ }

RecordingStream::~RecordingStream() = default;

void RecordingStream::Start()
{
    m_terminated = false;
    m_reader->Start();
}

void RecordingStream::Stop()
{
    m_reader->Stop();
}

long long RecordingStream::GetDuration() const
{
    return m_reader->GetDuration();
}

long long RecordingStream::GetPosition()
{
    return m_position.load();
}

RefPtr<Proc::IDataAudio> RecordingStream::Read()
{
    RefPtr<Proc::IDataAudio> block = m_reader->Read();
    if (block)
        m_position = block->GetTimeStamp() + block->GetDuration();
    return block;
}

void RecordingStream::RequestSeek(long long, const RefPtr<Proc::IStream>&)
{
    VORLIX_THROW(Proc::ProcException, "A recording cannot seek");
}

RefPtr<const Conf::IFormatCodecAudio> RecordingStream::GetFormatCodec() const
{
    const AudioMetrics metrics = m_reader->GetMetrics();
    RefPtr<Conf::IFormatCodecAudio> format = Conf::IFormatCodecAudio::Create();
    format->SetSampleInfo(Conf::SampleInfo(metrics.sampleFormat, metrics.sampleRate, metrics.channelLayout));
    return format;
}

void RecordingStream::Terminate()
{
    // Whoever waits in Read gets what is left, then the end.
    m_terminated = true;
    m_reader->Stop();
}

} // namespace Vorlix::AudIO
