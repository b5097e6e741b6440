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
    : DecoderBase(std::move(raw), "audio")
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

void DecoderAudio::validate(const AVCodecContext& context)
{
    if (context.sample_rate <= 0 || context.ch_layout.nb_channels <= 0)
        VORLIX_THROW(ProcessingError, "Audio stream without rate or channels");
}

void DecoderAudio::seekTo(long long target)
{
    DecoderBase::seekTo(target);
    if (m_resampler)
        swr_init(m_resampler);
    m_nextStamp = target;
    m_trimUntil = target;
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
    if (!prepareRead())
        return nullptr;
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
                // Cut the samples before the seek target, counted between the nearest samples of the
                // two times: stamps are rounded microseconds, and their difference truncated could
                // keep a sample too many.
                const auto nearest = [rate](long long us) { return (us * rate + 500000) / 1000000; };
                const unsigned skip = static_cast<unsigned>(std::clamp<long long>(
                    nearest(m_trimUntil) - nearest(stamp), 0, static_cast<long long>(block->GetSampleCount())));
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
    ended();
    return nullptr;
}

void DecoderAudio::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    DecoderBase::ReleaseInternalData();
    swr_free(&m_resampler);
}

} // namespace Vorlix::Proc
