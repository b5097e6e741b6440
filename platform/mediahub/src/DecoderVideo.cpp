#include "DecoderVideo.h"

#include <algorithm>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/PixFmt.h>
#include <procbase/ProcessingError.h>

#include "FrameAV.h"

namespace Vorlix::Proc {

DecoderVideo::DecoderVideo(RefPtr<RawStream> raw)
    : m_raw(std::move(raw))
{
    RefPtr<const Conf::IFormatCodecVideo> rawCodec
        = boost::dynamic_pointer_cast<const Conf::IFormatCodecVideo>(m_raw->GetFormatCodec());
    RefPtr<Conf::IFormatCodecVideo> codec = rawCodec ? rawCodec->Clone() : Conf::IFormatCodecVideo::Create();
    m_codec = codec;
    const AVRational rate = m_raw->info().frameRate;
    if (rate.num > 0 && rate.den > 0)
        m_frameLength = std::max<long long>(1, av_rescale(AV_TIME_BASE, rate.den, rate.num));
    openDecoder();
    // Mapped once the first frame shows the decoder's real output.
    if (codec->GetPixelFormat() < 0)
        codec->SetPixelFormat(PixFmt::YUV420P);
}

DecoderVideo::~DecoderVideo() = default;

void DecoderVideo::openDecoder()
{
    const AVCodecParameters* par = m_raw->info().parameters.get();
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder)
        VORLIX_THROW_CODE(ProcessingError, std::string("No decoder for ") + avcodec_get_name(par->codec_id),
            AVERROR_DECODER_NOT_FOUND);
    Av::CodecContextPtr context(avcodec_alloc_context3(decoder));
    if (!context)
        VORLIX_THROW(ProcessingError, "Out of memory for a decoder");
    int result = avcodec_parameters_to_context(context.get(), par);
    if (result < 0)
        Av::fail("Cannot set up the video decoder", result);
    context->pkt_timebase = m_raw->info().timeBase;
    context->thread_count = m_raw->info().isImage ? 1 : Av::decoderThreads();
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    result = avcodec_open2(context.get(), decoder, nullptr);
    if (result < 0)
        Av::fail("Cannot open the video decoder", result);
    m_decoder = std::move(context);
    if (!m_packet)
        m_packet.reset(av_packet_alloc());
    if (!m_frame)
        m_frame.reset(av_frame_alloc());
}

void DecoderVideo::ensureOpen()
{
    if (m_format)
        return;
    const RawStreamInfo& info = m_raw->info();
    m_format = Av::openInput(info.path, !info.headerStreams);
    if (info.index >= static_cast<int>(m_format->nb_streams))
        VORLIX_THROW(ProcessingError, "The stream is gone from " + info.path);
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        m_format->streams[i]->discard = static_cast<int>(i) == info.index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    if (!m_decoder)
        openDecoder();
}

void DecoderVideo::close()
{
    m_format.reset();
    m_decoder.reset();
    m_draining = false;
}

long long DecoderVideo::GetDuration() const
{
    return std::max(0LL, m_raw->info().duration);
}

long long DecoderVideo::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek != Av::NoTime ? m_pendingSeek : m_position;
}

void DecoderVideo::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = std::max(0LL, time);
}

void DecoderVideo::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek == Av::NoTime)
        return;
    const long long target = m_pendingSeek;
    ensureOpen();
    m_pendingSeek = Av::NoTime;
    seekTo(target);
}

void DecoderVideo::seekTo(long long target)
{
    const RawStreamInfo& info = m_raw->info();
    const int64_t timestamp = info.startTime + Av::fromMicro(target, info.timeBase);
    // Pictures are read again from the start; the picture demuxers do not all seek back reliably.
    const int result = info.isImage ? -1 : av_seek_frame(m_format.get(), info.index, timestamp, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        m_format.reset();
        m_format = Av::openInput(info.path, !info.headerStreams);
        for (unsigned i = 0; i < m_format->nb_streams; ++i)
            m_format->streams[i]->discard = static_cast<int>(i) == info.index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    avcodec_flush_buffers(m_decoder.get());
    m_draining = false;
    m_ended = false;
    m_position = target;
    m_lastEnd = target;
    m_dropUntil = target;
}

bool DecoderVideo::receive()
{
    for (;;) {
        const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
        if (received == 0)
            return true;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
            Av::fail("Video decoding failed", received);
        if (m_draining)
            return false;
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read < 0) {
            // The end of the file, or a damaged rest of it: hand out what the decoder holds.
            m_draining = true;
            avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        if (m_packet->stream_index == m_raw->info().index) {
            const int sent = avcodec_send_packet(m_decoder.get(), m_packet.get());
            // A damaged packet costs its picture, not the stream.
            (void)sent;
        }
        av_packet_unref(m_packet.get());
    }
}

RefPtr<IDataVideo> DecoderVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek != Av::NoTime)
        DoSeek();
    if (m_ended)
        return nullptr;
    ensureOpen();
    const RawStreamInfo& info = m_raw->info();
    while (receive()) {
        long long stamp = m_frame->best_effort_timestamp != AV_NOPTS_VALUE
            ? Av::toMicro(m_frame->best_effort_timestamp - info.startTime, info.timeBase)
            : m_lastEnd;
        long long length
            = m_frame->pkt_duration > 0 ? Av::toMicro(m_frame->pkt_duration, info.timeBase) : m_frameLength;
        if (length <= 0)
            length = m_frameLength;
        if (m_dropUntil != Av::NoTime && stamp + length <= m_dropUntil) {
            av_frame_unref(m_frame.get());
            continue;
        }
        m_dropUntil = Av::NoTime;
        RefPtr<IDataVideo> frame = Av::fromAvFrame(m_frame.get(), stamp, length);
        av_frame_unref(m_frame.get());
        if (!frame)
            VORLIX_THROW(ProcessingError, "Cannot convert a decoded picture");
        m_lastEnd = stamp + length;
        m_position = m_lastEnd;
        countRead();
        return frame;
    }
    m_ended = true;
    m_position = std::max(m_position, GetDuration());
    return nullptr;
}

void DecoderVideo::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    close();
    // The next read reopens the file and carries on from the position.
    if (!m_ended && m_pendingSeek == Av::NoTime && m_position > 0)
        m_pendingSeek = m_position;
}

} // namespace Vorlix::Proc
