#include "DecoderAudio.h"

#include <algorithm>
#include <cstring>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <framealloc/DataAudioFF.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libswresample/swresample.h>
}

namespace Vorlix::Proc {

DecoderAudio::DecoderAudio(RefPtr<RawStream> raw)
    : m_raw(std::move(raw))
{
    RefPtr<const Conf::IFormatCodecAudio> rawCodec
        = boost::dynamic_pointer_cast<const Conf::IFormatCodecAudio>(m_raw->GetFormatCodec());
    m_codec = rawCodec ? rawCodec->Clone() : Conf::IFormatCodecAudio::Create();
    openDecoder();

    const AVCodecContext* context = m_decoder.get();
    int format = Av::fromAvSampleFormat(context->sample_fmt);
    int layout = Av::layoutCode(context->ch_layout);
    if (format < 0 || layout == Conf::ChannelLayoutNone) {
        format = Conf::SampleFormatFloatPlanar;
        layout = context->ch_layout.nb_channels == 1 ? Conf::ChannelLayoutMono : Conf::ChannelLayoutStereo;
    }
    m_output = Conf::SampleInfo(format, context->sample_rate, layout);
    if (!m_output.IsValid())
        VORLIX_THROW(ProcessingError, "Audio stream without a usable sample description");
    m_codec->SetSampleInfo(m_output);
}

DecoderAudio::~DecoderAudio()
{
    swr_free(&m_resampler);
}

void DecoderAudio::openDecoder()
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
        Av::fail("Cannot set up the audio decoder", result);
    context->pkt_timebase = m_raw->info().timeBase;
    result = avcodec_open2(context.get(), decoder, nullptr);
    if (result < 0)
        Av::fail("Cannot open the audio decoder", result);
    if (context->sample_rate <= 0 || context->ch_layout.nb_channels <= 0)
        VORLIX_THROW(ProcessingError, "Audio stream without rate or channels");
    m_decoder = std::move(context);
    if (!m_packet)
        m_packet.reset(av_packet_alloc());
    if (!m_frame)
        m_frame.reset(av_frame_alloc());
}

void DecoderAudio::ensureOpen()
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

long long DecoderAudio::GetDuration() const
{
    return std::max(0LL, m_raw->info().duration);
}

long long DecoderAudio::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek != Av::NoTime ? m_pendingSeek : m_position;
}

void DecoderAudio::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = std::max(0LL, time);
}

void DecoderAudio::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek == Av::NoTime)
        return;
    const long long target = m_pendingSeek;
    ensureOpen();
    m_pendingSeek = Av::NoTime;
    seekTo(target);
}

void DecoderAudio::seekTo(long long target)
{
    const RawStreamInfo& info = m_raw->info();
    const int64_t timestamp = info.startTime + Av::fromMicro(target, info.timeBase);
    if (av_seek_frame(m_format.get(), info.index, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        m_format.reset();
        ensureOpen();
    }
    avcodec_flush_buffers(m_decoder.get());
    if (m_resampler)
        swr_init(m_resampler);
    m_draining = false;
    m_ended = false;
    m_position = target;
    m_nextStamp = target;
    m_trimUntil = target;
}

bool DecoderAudio::receive()
{
    for (;;) {
        const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
        if (received == 0)
            return true;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
            Av::fail("Audio decoding failed", received);
        if (m_draining)
            return false;
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read < 0) {
            m_draining = true;
            avcodec_send_packet(m_decoder.get(), nullptr);
            continue;
        }
        if (m_packet->stream_index == m_raw->info().index)
            avcodec_send_packet(m_decoder.get(), m_packet.get());
        av_packet_unref(m_packet.get());
    }
}

RefPtr<IDataAudio> DecoderAudio::convert(long long stamp)
{
    const AVFrame* frame = m_frame.get();
    const AVSampleFormat outFormat = Av::toAvSampleFormat(m_output.GetSampleFormat());
    const bool direct = frame->format == outFormat && frame->sample_rate == m_output.GetFrequency()
        && Av::layoutCode(frame->ch_layout) == m_output.GetChannelLayout();
    RefPtr<IDataAudio> block;
    if (direct) {
        block = DataAudioFF::CreateBySampleCount(m_output, static_cast<unsigned>(frame->nb_samples));
        const std::size_t bytes = block->GetPlaneSize();
        for (int plane = 0; plane < block->GetPlaneCount(); ++plane)
            std::memcpy(block->GetPlaneData(plane), frame->extended_data[plane], bytes);
    } else {
        if (!m_resampler) {
            AVChannelLayout outLayout {};
            Av::layoutFromCode(m_output.GetChannelLayout(), &outLayout);
            const int made = swr_alloc_set_opts2(&m_resampler, &outLayout, outFormat, m_output.GetFrequency(),
                const_cast<AVChannelLayout*>(&frame->ch_layout), static_cast<AVSampleFormat>(frame->format),
                frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&outLayout);
            if (made < 0 || swr_init(m_resampler) < 0) {
                swr_free(&m_resampler);
                VORLIX_THROW(ProcessingError, "Cannot convert the decoded sound");
            }
        }
        const int capacity = swr_get_out_samples(m_resampler, frame->nb_samples);
        if (capacity <= 0)
            return nullptr;
        RefPtr<IDataAudio> scratch = DataAudioFF::CreateBySampleCount(m_output, static_cast<unsigned>(capacity));
        uint8_t* planes[AV_NUM_DATA_POINTERS] = {nullptr};
        for (int plane = 0; plane < scratch->GetPlaneCount() && plane < AV_NUM_DATA_POINTERS; ++plane)
            planes[plane] = scratch->GetPlaneData(plane);
        const int converted = swr_convert(
            m_resampler, planes, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted <= 0)
            return nullptr;
        block = DataAudioFF::CreateBySampleCount(m_output, static_cast<unsigned>(converted));
        for (int plane = 0; plane < block->GetPlaneCount(); ++plane)
            std::memcpy(block->GetPlaneData(plane), scratch->GetPlaneData(plane), block->GetPlaneSize());
    }
    block->SetTimeStamp(stamp);
    return block;
}

RefPtr<IDataAudio> DecoderAudio::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek != Av::NoTime)
        DoSeek();
    if (m_ended)
        return nullptr;
    ensureOpen();
    const RawStreamInfo& info = m_raw->info();
    const int rate = m_output.GetFrequency();
    while (receive()) {
        const long long stamp = m_frame->best_effort_timestamp != AV_NOPTS_VALUE
            ? Av::toMicro(m_frame->best_effort_timestamp - info.startTime, info.timeBase)
            : m_nextStamp;
        RefPtr<IDataAudio> block = convert(stamp);
        av_frame_unref(m_frame.get());
        if (!block || block->GetSampleCount() == 0)
            continue;
        const long long length = static_cast<long long>(block->GetSampleCount()) * 1000000 / rate;
        if (m_trimUntil != Av::NoTime) {
            if (stamp + length <= m_trimUntil)
                continue;
            if (stamp < m_trimUntil) {
                // Cut the samples before the seek target.
                const unsigned skip = static_cast<unsigned>(
                    std::min<long long>(block->GetSampleCount(), (m_trimUntil - stamp) * rate / 1000000));
                const unsigned keep = block->GetSampleCount() - skip;
                if (keep == 0)
                    continue;
                RefPtr<IDataAudio> cut = DataAudioFF::CreateBySampleCount(m_output, keep);
                const std::size_t unit = block->GetPlaneSize() / block->GetSampleCount();
                for (int plane = 0; plane < cut->GetPlaneCount(); ++plane)
                    std::memcpy(cut->GetPlaneData(plane), block->GetPlaneData(plane) + skip * unit, keep * unit);
                cut->SetTimeStamp(m_trimUntil);
                block = cut;
            }
            m_trimUntil = Av::NoTime;
        }
        // Durations end on the time of the next sample, so that blocks join without gaps.
        const long long first = (block->GetTimeStamp() * rate + 500000) / 1000000;
        const long long end = ((first + block->GetSampleCount()) * 1000000 + rate / 2) / rate;
        block->SetDuration(std::max(1LL, end - block->GetTimeStamp()));
        m_nextStamp = block->GetTimeStamp() + block->GetDuration();
        m_position = m_nextStamp;
        countRead();
        return block;
    }
    m_ended = true;
    m_position = std::max(m_position, GetDuration());
    return nullptr;
}

void DecoderAudio::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_format.reset();
    m_decoder.reset();
    swr_free(&m_resampler);
    m_draining = false;
    if (!m_ended && m_pendingSeek == Av::NoTime && m_position > 0)
        m_pendingSeek = m_position;
}

} // namespace Vorlix::Proc
