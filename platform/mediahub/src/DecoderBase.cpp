#include "DecoderBase.h"

#include "CodecLibraries.h"

#include <algorithm>
#include <cctype>

#include <corebase/Exception.h>
#include <procbase/ProcessingError.h>

namespace Vorlix::Proc {

template <class Interface, class Data>
DecoderBase<Interface, Data>::DecoderBase(RefPtr<RawStream> raw, std::string kind)
    : m_raw(std::move(raw))
    , m_kind(std::move(kind))
{ }

template <class Interface, class Data> DecoderBase<Interface, Data>::~DecoderBase() = default;

template <class Interface, class Data> void DecoderBase<Interface, Data>::openDecoder()
{
    const AVCodecParameters* par = m_raw->info().parameters.get();
    const AVCodec* decoder = Av::codecs().avcodec_find_decoder(par->codec_id);
    if (!decoder)
        VORLIX_THROW_CODE(ProcessingError,
            std::string("No decoder for ") + Av::codecs().avcodec_get_name(par->codec_id), AVERROR_DECODER_NOT_FOUND);
    Av::CodecContextPtr context(Av::codecs().avcodec_alloc_context3(decoder));
    if (!context)
        VORLIX_THROW(ProcessingError, "Out of memory for a decoder");
    int result = Av::codecs().avcodec_parameters_to_context(context.get(), par);
    if (result < 0)
        Av::fail("Cannot set up the " + m_kind + " decoder", result);
    context->pkt_timebase = m_raw->info().timeBase;
    configure(*context);
    result = Av::codecs().avcodec_open2(context.get(), decoder, nullptr);
    if (result < 0)
        Av::fail("Cannot open the " + m_kind + " decoder", result);
    validate(*context);
    m_decoder = std::move(context);
    if (!m_packet)
        m_packet.reset(Av::codecs().av_packet_alloc());
    if (!m_frame)
        m_frame.reset(av_frame_alloc());
}

template <class Interface, class Data> void DecoderBase<Interface, Data>::ensureOpen()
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

template <class Interface, class Data> long long DecoderBase<Interface, Data>::GetDuration() const
{
    return std::max(0LL, m_raw->info().duration);
}

template <class Interface, class Data> long long DecoderBase<Interface, Data>::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    return m_pendingSeek != Av::NoTime ? m_pendingSeek : m_position;
}

template <class Interface, class Data>
void DecoderBase<Interface, Data>::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    m_pendingSeek = std::max(0LL, time);
}

template <class Interface, class Data> void DecoderBase<Interface, Data>::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    if (m_pendingSeek == Av::NoTime)
        return;
    const long long target = m_pendingSeek;
    ensureOpen();
    m_pendingSeek = Av::NoTime;
    seekTo(target);
}

template <class Interface, class Data> void DecoderBase<Interface, Data>::seekTo(long long target)
{
    const RawStreamInfo& info = m_raw->info();
    const int64_t timestamp = info.startTime + Av::fromMicro(target, info.timeBase);
    // Pictures are read again from the start; the picture demuxers do not all seek back reliably.
    if (info.isImage || Av::formats().av_seek_frame(m_format.get(), info.index, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        m_format.reset();
        ensureOpen();
    }
    Av::codecs().avcodec_flush_buffers(m_decoder.get());
    m_draining = false;
    m_ended = false;
    m_position = target;
}

template <class Interface, class Data> bool DecoderBase<Interface, Data>::prepareRead()
{
    DoSeek();
    if (m_ended)
        return false;
    ensureOpen();
    return true;
}

template <class Interface, class Data> bool DecoderBase<Interface, Data>::receive()
{
    for (;;) {
        const int received = Av::codecs().avcodec_receive_frame(m_decoder.get(), m_frame.get());
        if (received == 0)
            return true;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN)) {
            std::string what = m_kind + " decoding failed";
            what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
            Av::fail(what, received);
        }
        if (m_draining)
            return false;
        const int read = Av::formats().av_read_frame(m_format.get(), m_packet.get());
        if (read < 0) {
            // The end of the file, or a damaged rest of it: hand out what the decoder holds.
            m_draining = true;
            Av::codecs().avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        if (m_packet->stream_index == m_raw->info().index) {
            const int sent = Av::codecs().avcodec_send_packet(m_decoder.get(), m_packet.get());
            // A damaged packet costs its picture or block, not the stream.
            (void)sent;
        }
        Av::codecs().av_packet_unref(m_packet.get());
    }
}

template <class Interface, class Data> void DecoderBase<Interface, Data>::ended()
{
    m_ended = true;
    m_position = std::max(m_position, GetDuration());
}

template <class Interface, class Data> void DecoderBase<Interface, Data>::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    m_format.reset();
    m_decoder.reset();
    m_draining = false;
    // The next read reopens the file and carries on from the position.
    if (!m_ended && m_pendingSeek == Av::NoTime && m_position > 0)
        m_pendingSeek = m_position;
}

template class DecoderBase<IStreamVideo, IDataVideo>;
template class DecoderBase<IStreamAudio, IDataAudio>;

} // namespace Vorlix::Proc
