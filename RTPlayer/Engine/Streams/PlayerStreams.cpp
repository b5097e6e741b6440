#include "rtengine/PlayerStreams.h"

#include <corebase/Exception.h>

namespace Vorlix::Player {

namespace {

// A seek at or past the end lands 1 ms before it.
bool seekStream(Proc::IStream& stream, long long time)
{
    try {
        const long long duration = stream.GetDuration();
        const long long target = duration > time ? time : duration - 1000;
        stream.RequestSeek(target, nullptr);
        stream.DoSeek();
        return true;
    } catch (const Vorlix::Exception&) {
        return false;
    }
}

} // namespace

VideoStreamNCtoPV::VideoStreamNCtoPV(RefPtr<Proc::IStreamVideo> stream)
    : m_stream(std::move(stream))
{
    const RefPtr<const Conf::IFormatCodecVideo> codec = m_stream->GetFormatCodec();
    if (!codec)
        return;
    const Core::Property property = codec->GetProperty();
    if (const Core::Property* fps = property.FindChild(Conf::IFormatCodecVideo::TAG_FPS)) {
        if (const auto ratio = fps->GetRatio(); ratio && ratio->den > 0)
            m_frameRate = static_cast<double>(ratio->num) / static_cast<double>(ratio->den);
    }
    if (const Core::Property* width = property.FindChild(Conf::IFormatCodecVideo::TAG_WIDTH))
        m_width = static_cast<int>(width->GetInt().value_or(0));
    if (const Core::Property* height = property.FindChild(Conf::IFormatCodecVideo::TAG_HEIGHT))
        m_height = static_cast<int>(height->GetInt().value_or(0));
}

RefPtr<IPlayerVideoStream> VideoStreamNCtoPV::Create(const RefPtr<Proc::IStreamVideo>& stream)
{
    return new VideoStreamNCtoPV(stream);
}

bool VideoStreamNCtoPV::Seek(long long time)
{
    return seekStream(*m_stream, time);
}

long long VideoStreamNCtoPV::GetCurTime()
{
    return m_stream->GetPosition();
}

long long VideoStreamNCtoPV::GetDuration() const
{
    return m_stream->GetDuration();
}

RefPtr<Proc::IDataVideo> VideoStreamNCtoPV::ReadImage()
{
    return m_stream->Read();
}

bool VideoStreamNCtoPV::SkipVideo(unsigned count)
{
    bool last = false;
    for (unsigned i = 0; i < count; ++i)
        last = static_cast<bool>(ReadImage());
    return last;
}

bool VideoStreamNCtoPV::HasData()
{
    return m_stream->GetDuration() != 0;
}

AudioStreamNCtoPV::AudioStreamNCtoPV(RefPtr<Proc::IStreamAudio> stream)
    : m_stream(std::move(stream))
    , m_sampleInfo(-1, -1, 0)
{
    if (const RefPtr<const Conf::IFormatCodecAudio> codec = m_stream->GetFormatCodec())
        m_sampleInfo = codec->GetSampleInfo();
}

RefPtr<IPlayerAudioStream> AudioStreamNCtoPV::Create(const RefPtr<Proc::IStreamAudio>& stream)
{
    return new AudioStreamNCtoPV(stream);
}

RefPtr<Proc::IDataAudio> AudioStreamNCtoPV::ReadAudio(unsigned)
{
    return m_stream->Read();
}

bool AudioStreamNCtoPV::Seek(long long time)
{
    return seekStream(*m_stream, time);
}

long long AudioStreamNCtoPV::GetCurTime()
{
    return m_stream->GetPosition();
}

long long AudioStreamNCtoPV::GetDuration() const
{
    return m_stream->GetDuration();
}

bool AudioStreamNCtoPV::HasData()
{
    return m_stream->GetDuration() != 0;
}

RefPtr<IPlayerVideoStream> MakePlayerVideoStreamInt(const RefPtr<Proc::IStreamVideo>& stream)
{
    return stream ? VideoStreamNCtoPV::Create(stream) : nullptr;
}

RefPtr<IPlayerAudioStream> MakePlayerAudioStreamInt(const RefPtr<Proc::IStreamAudio>& stream)
{
    return stream ? AudioStreamNCtoPV::Create(stream) : nullptr;
}

} // namespace Vorlix::Player
