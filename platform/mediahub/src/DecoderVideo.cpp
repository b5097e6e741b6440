#include "DecoderVideo.h"

#include <algorithm>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/PixFmt.h>
#include <procbase/ProcessingError.h>

#include "FrameAV.h"
#include "mediahub/ICodecFactory.h"

namespace Vorlix::Proc {

DecoderVideo::DecoderVideo(RefPtr<RawStream> raw)
    : DecoderBase(std::move(raw), "video")
{
    RefPtr<const Conf::IFormatCodecVideo> rawCodec
        = boost::dynamic_pointer_cast<const Conf::IFormatCodecVideo>(m_raw->GetFormatCodec());
    RefPtr<Conf::IFormatCodecVideo> codec = rawCodec ? rawCodec->Clone() : Conf::IFormatCodecVideo::Create();
    m_codec = codec;
    const AVRational rate = m_raw->info().frameRate;
    if (rate.num > 0 && rate.den > 0)
        m_frameLength = std::max<long long>(1, av_rescale(AV_TIME_BASE, rate.den, rate.num));
    // A project that lists a file many times makes as many decoders before anything is read: the
    // check needs no decoding threads.
    m_checking = true;
    openDecoder();
    m_checking = false;
    m_decoder.reset();
    // Mapped once the first frame shows the decoder's real output.
    if (codec->GetPixelFormat() < 0)
        codec->SetPixelFormat(PixFmt::YUV420P);
}

DecoderVideo::~DecoderVideo() = default;

void DecoderVideo::configure(AVCodecContext& context)
{
    int threads = Av::decoderThreads(static_cast<long long>(context.width) * context.height);
    const Core::Property settings = GetSettings();
    if (const Core::Property* asked = settings.FindChild(ICodecFactory::DECODER_THREADS_KEY)) {
        const long long wanted = asked->GetInt().value_or(0);
        if (wanted > 0)
            threads = static_cast<int>(std::min<long long>(wanted, 16));
    }
    context.thread_count = m_checking || m_raw->info().isImage ? 1 : threads;
    context.thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
}

void DecoderVideo::seekTo(long long target)
{
    DecoderBase::seekTo(target);
    m_lastEnd = target;
    m_dropUntil = target;
}

RefPtr<IDataVideo> DecoderVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!prepareRead())
        return nullptr;
    const RawStreamInfo& info = m_raw->info();
    while (receive()) {
        const bool stamped = m_frame->best_effort_timestamp != AV_NOPTS_VALUE;
        const int64_t start = stamped ? m_frame->best_effort_timestamp - info.startTime : 0;
        long long stamp = stamped ? Av::toMicro(start, info.timeBase) : m_lastEnd;
        long long length = m_frameLength;
        // The end is rounded as the next frame's start is, so that frames of a rate that is no whole
        // number of microseconds (30 fps) follow each other without a gap.
        if (m_frame->pkt_duration > 0)
            length = stamped ? Av::toMicro(start + m_frame->pkt_duration, info.timeBase) - stamp
                             : Av::toMicro(m_frame->pkt_duration, info.timeBase);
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
    ended();
    return nullptr;
}

} // namespace Vorlix::Proc
