#include "ClipFilters.h"
#include "ChainNumber.h"
#include "FilterLibrary.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/opt.h>
}

#include "AvCommon.h"
#include "ClipSamples.h"
#include "Effects.h"
#include "FrameAV.h"
#include "FrameGraph.h"

namespace Vorlix::Proc {

namespace {

int rateOf(const IDataAudio& block)
{
    return block.GetSampleInfo().GetFrequency();
}

long long endOf(const IData& data)
{
    return data.GetTimeStamp() + data.GetDuration();
}

// A block whose samples run backwards.
RefPtr<IDataAudio> reversed(const IDataAudio& block)
{
    RefPtr<IDataAudio> out = ClipSamples::copyRange(block, 0, block.GetSampleCount());
    const int channels = block.GetSampleInfo().GetChannels();
    const unsigned count = block.GetSampleCount();
    for (int channel = 0; channel < channels; ++channel) {
        for (unsigned i = 0; i < count; ++i)
            ClipSamples::set(*out, channel, i, ClipSamples::get(block, channel, count - 1 - i));
    }
    return out;
}

} // namespace

// --- cut ---

template <class Stream, class Data>
CutFilter<Stream, Data>::CutFilter(RefPtr<Stream> input, long long start, long long end)
    : ClipFilterBase<Stream, Data, Stream>(std::move(input), SettingsFilterCutController::CLASS_ID)
    , m_start(std::max(0LL, start))
    , m_end(end)
{ }

template <class Stream, class Data> long long CutFilter<Stream, Data>::GetDuration() const
{
    const long long input = this->m_input->GetDuration();
    const long long end = input > 0 ? std::min(m_end, input) : m_end;
    return std::max(0LL, end - m_start);
}

template <class Stream, class Data> long long CutFilter<Stream, Data>::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    return m_position;
}

template <class Stream, class Data>
void CutFilter<Stream, Data>::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    m_pending = std::clamp(time, 0LL, GetDuration());
    this->m_input->RequestSeek(m_start + m_pending, context);
    m_seekDue = false;
}

template <class Stream, class Data> void CutFilter<Stream, Data>::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    this->m_input->DoSeek();
    m_position = m_pending;
}

template <class Stream, class Data> RefPtr<Data> CutFilter<Stream, Data>::Read()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    if (m_seekDue) {
        RequestSeek(m_position, nullptr);
        DoSeek();
    }
    const long long limit = m_start + GetDuration();
    for (;;) {
        RefPtr<Data> data = this->m_input->Read();
        if (!data || data->GetTimeStamp() >= limit)
            return nullptr;
        bool end = false;
        RefPtr<Data> out = window(data, limit, end);
        if (end)
            return nullptr;
        if (!out)
            continue;
        this->countRead();
        return out;
    }
}

// A frame is kept whole but for its times.
template <> RefPtr<IDataVideo> CutVideo::window(const RefPtr<IDataVideo>& frame, long long limit, bool&)
{
    const long long begin = frame->GetTimeStamp();
    const long long end = endOf(*frame);
    if (end <= m_start + m_position && end > begin)
        return nullptr;
    RefPtr<IDataVideo> out = FrameView::Create(frame);
    const long long from = std::max(begin, m_start) - m_start;
    const long long to = std::min(end, limit) - m_start;
    out->SetTimeStamp(from);
    out->SetDuration(std::max(0LL, to - from));
    m_position = std::max(m_position, to);
    return out;
}

// A block is cut at sample positions: samples before the position and from the limit on go.
template <> RefPtr<IDataAudio> CutAudio::window(const RefPtr<IDataAudio>& block, long long limit, bool& end)
{
    const int rate = rateOf(*block);
    if (rate <= 0) {
        end = true;
        return nullptr;
    }
    const long long begin = block->GetTimeStamp();
    const long long from = m_start + m_position;
    const long long count = block->GetSampleCount();
    const long long first = std::clamp(ClipSamples::samplesAt(from - begin, rate), 0LL, count);
    const long long last = std::clamp(ClipSamples::samplesAt(limit - begin, rate), 0LL, count);
    if (last <= first)
        return nullptr;
    RefPtr<IDataAudio> out
        = ClipSamples::copyRange(*block, static_cast<unsigned>(first), static_cast<unsigned>(last - first));
    out->SetTimeStamp(std::max(0LL, begin + ClipSamples::timeOfSample(first, rate) - m_start));
    m_position = out->GetTimeStamp() + out->GetDuration();
    return out;
}

template class CutFilter<IStreamVideo, IDataVideo>;
template class CutFilter<IStreamAudio, IDataAudio>;

RefPtr<IStreamVideo> CutController::Apply(const RefPtr<IStreamVideo>& input) const
{
    if (!input)
        return nullptr;
    return new CutVideo(input, m_settings.start, m_settings.end);
}

RefPtr<IStreamAudio> CutController::Apply(const RefPtr<IStreamAudio>& input) const
{
    if (!input)
        return nullptr;
    return new CutAudio(input, m_settings.start, m_settings.end);
}

// --- speed ---

SpeedVideo::SpeedVideo(RefPtr<IStreamVideo> input, double factor)
    : ClipVideoFilter(std::move(input), SettingsFilterSpeedUp::CLASS_ID)
    , m_factor(factor > 0 && std::isfinite(factor) ? factor : 1.0)
{ }

long long SpeedVideo::scaled(long long time) const
{
    return std::llround(static_cast<double>(time) / m_factor);
}

long long SpeedVideo::GetDuration() const
{
    return scaled(m_input->GetDuration());
}

long long SpeedVideo::GetPosition()
{
    const long long position = m_input->GetPosition();
    return position == LLONG_MIN ? position : scaled(position);
}

void SpeedVideo::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    m_input->RequestSeek(std::llround(static_cast<double>(time) * m_factor), context);
}

RefPtr<IDataVideo> SpeedVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataVideo> frame = m_input->Read();
    if (!frame)
        return nullptr;
    RefPtr<IDataVideo> out = FrameView::Create(frame);
    const long long begin = scaled(frame->GetTimeStamp());
    out->SetTimeStamp(begin);
    out->SetDuration(scaled(endOf(*frame)) - begin);
    countRead();
    return out;
}

// The tempo filter chain over planar doubles; pts count input samples.
class TempoGraph
{
public:
    TempoGraph(const Conf::SampleInfo& info, double factor)
    {
        m_graph = Av::filters().avfilter_graph_alloc();
        if (!m_graph)
            VORLIX_THROW(ProcessingError, "Out of memory for a filter graph");
        m_graph->nb_threads = 1;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, info.GetChannels());
        char layoutName[128] = {0};
        av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
        av_channel_layout_uninit(&layout);
        const std::string arguments = "sample_rate=" + std::to_string(info.GetFrequency())
            + ":sample_fmt=dblp:channel_layout=" + layoutName + ":time_base=1/" + std::to_string(info.GetFrequency());
        // atempo takes 0.5 to 100; further factors are products of steps within that range.
        std::string chain;
        double rest = factor;
        while (rest < 0.5 || rest > 100) {
            const double step = rest < 0.5 ? 0.5 : 100.0;
            chain += (chain.empty() ? "" : ",") + std::string("atempo=") + chainNumber(step, 6);
            rest /= step;
        }
        chain += (chain.empty() ? "" : ",") + std::string("atempo=") + chainNumber(rest, 6);
        int result = Av::filters().avfilter_graph_create_filter(
            &m_source, Av::filters().avfilter_get_by_name("abuffer"), "in", arguments.c_str(), nullptr, m_graph);
        if (result >= 0)
            result = Av::filters().avfilter_graph_create_filter(
                &m_sink, Av::filters().avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, m_graph);
        if (result >= 0) {
            const AVSampleFormat formats[] = {AV_SAMPLE_FMT_DBLP, AV_SAMPLE_FMT_NONE};
            result = av_opt_set_int_list(m_sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        }
        if (result >= 0)
            result = linkFilterChain(m_graph, m_source, m_sink, chain);
        if (result < 0) {
            Av::filters().avfilter_graph_free(&m_graph);
            Av::fail("Cannot build the tempo chain " + chain, result);
        }
        m_info = info;
    }
    ~TempoGraph() { Av::filters().avfilter_graph_free(&m_graph); }
    TempoGraph(const TempoGraph&) = delete;
    TempoGraph& operator=(const TempoGraph&) = delete;

    const Conf::SampleInfo& info() const { return m_info; }

    // Null flushes.
    void push(const IDataAudio* block)
    {
        if (!block) {
            // The tempo filter holds back its last window: silence after the input lets it out,
            // then the end flushes it.
            const unsigned tail = static_cast<unsigned>(m_info.GetFrequency() / 5) + 4096;
            RefPtr<IDataAudio> silence = DataAudioFF::CreateBySampleCount(m_info, tail);
            silence->Clear();
            push(silence.get());
            if (Av::filters().av_buffersrc_add_frame_flags(m_source, nullptr, 0) < 0)
                VORLIX_THROW(ProcessingError, "The tempo chain cannot end");
            return;
        }
        Av::FramePtr frame(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_DBLP;
        frame->sample_rate = m_info.GetFrequency();
        frame->nb_samples = static_cast<int>(block->GetSampleCount());
        av_channel_layout_default(&frame->ch_layout, m_info.GetChannels());
        frame->pts = m_pts;
        m_pts += frame->nb_samples;
        int result = av_frame_get_buffer(frame.get(), 0);
        if (result < 0)
            Av::fail("Cannot allocate audio for the tempo chain", result);
        for (int channel = 0; channel < m_info.GetChannels(); ++channel) {
            auto* data = reinterpret_cast<double*>(frame->extended_data[channel]);
            for (int i = 0; i < frame->nb_samples; ++i)
                data[i] = ClipSamples::get(*block, channel, static_cast<unsigned>(i));
        }
        result = Av::filters().av_buffersrc_add_frame_flags(m_source, frame.get(), 0);
        if (result < 0)
            Av::fail("The tempo chain refused audio", result);
    }

    // Appends what the chain has made; false when it gave nothing.
    bool pull(std::vector<std::deque<double>>& out)
    {
        bool any = false;
        for (;;) {
            Av::FramePtr frame(av_frame_alloc());
            if (Av::filters().av_buffersink_get_frame(m_sink, frame.get()) < 0)
                return any;
            any = true;
            for (int channel = 0; channel < m_info.GetChannels() && channel < frame->ch_layout.nb_channels; ++channel) {
                const auto* data = reinterpret_cast<const double*>(frame->extended_data[channel]);
                out[channel].insert(out[channel].end(), data, data + frame->nb_samples);
            }
        }
    }

private:
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    Conf::SampleInfo m_info;
    int64_t m_pts = 0;
};

SpeedAudio::SpeedAudio(RefPtr<IStreamAudio> input, double factor)
    : ClipAudioFilter(std::move(input), SettingsFilterSpeedUp::CLASS_ID)
    , m_factor(factor > 0 && std::isfinite(factor) ? factor : 1.0)
{ }

SpeedAudio::~SpeedAudio() = default;

long long SpeedAudio::GetDuration() const
{
    return std::llround(static_cast<double>(m_input->GetDuration()) / m_factor);
}

long long SpeedAudio::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int rate = m_info.GetFrequency();
    return rate > 0 ? m_startTime + ClipSamples::timeOfSample(m_next, rate) : m_startTime;
}

void SpeedAudio::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingTime = std::clamp(time, 0LL, GetDuration());
    m_input->RequestSeek(std::llround(static_cast<double>(m_pendingTime) * m_factor), context);
}

void SpeedAudio::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    restart(m_pendingTime < 0 ? 0 : m_pendingTime);
    m_pendingTime = -1;
}

void SpeedAudio::restart(long long time)
{
    m_graph.reset();
    m_out.clear();
    m_startTime = time;
    m_next = 0;
    m_inputEnded = false;
    m_flushed = false;
}

void SpeedAudio::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stretching starts again where the output stands.
    const long long position = GetPosition();
    m_input->ReleaseInternalData();
    m_input->RequestSeek(std::llround(static_cast<double>(position) * m_factor), nullptr);
    m_input->DoSeek();
    restart(position);
}

void SpeedAudio::produce(std::size_t count)
{
    while (!m_flushed && (m_out.empty() || m_out[0].size() < count)) {
        if (!m_inputEnded) {
            RefPtr<IDataAudio> block = m_input->Read();
            if (!block) {
                m_inputEnded = true;
                if (m_graph)
                    m_graph->push(nullptr);
                else
                    m_flushed = true;
            } else {
                const Conf::SampleInfo info = block->GetSampleInfo();
                if (!m_graph || info != m_graph->info()) {
                    if (m_graph) {
                        // A change of description: what the old chain holds is let go.
                        m_graph->push(nullptr);
                        m_graph->pull(m_out);
                    }
                    m_graph = std::make_unique<TempoGraph>(info, m_factor);
                    m_info = info;
                    if (m_out.size() != static_cast<std::size_t>(info.GetChannels()))
                        m_out.assign(info.GetChannels(), {});
                }
                m_graph->push(block.get());
            }
        }
        const bool made = m_graph && m_graph->pull(m_out);
        if (m_inputEnded && !made)
            m_flushed = true;
    }
}

RefPtr<IDataAudio> SpeedAudio::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    produce(blockSamples);
    if (m_out.empty() || m_out[0].empty())
        return nullptr;
    const int rate = m_info.GetFrequency();
    // The output ends where the stretched input does.
    const long long total = ClipSamples::samplesAt(GetDuration() - m_startTime, rate);
    const long long count = std::min<long long>(
        {static_cast<long long>(blockSamples), static_cast<long long>(m_out[0].size()), total - m_next});
    if (count <= 0)
        return nullptr;
    RefPtr<IDataAudio> out = DataAudioFF::CreateBySampleCount(m_info, static_cast<unsigned>(count));
    for (int channel = 0; channel < m_info.GetChannels(); ++channel) {
        std::deque<double>& samples = m_out[channel];
        for (long long i = 0; i < count; ++i)
            ClipSamples::set(*out, channel, static_cast<unsigned>(i), samples[static_cast<std::size_t>(i)]);
        samples.erase(samples.begin(), samples.begin() + count);
    }
    out->SetTimeStamp(m_startTime + ClipSamples::timeOfSample(m_next, rate));
    out->SetDuration(m_startTime + ClipSamples::timeOfSample(m_next + count, rate) - out->GetTimeStamp());
    m_next += count;
    countRead();
    return out;
}

// --- reverse ---

template <class Stream, class Data>
ReverseFilter<Stream, Data>::ReverseFilter(RefPtr<Stream> input)
    : ClipFilterBase<Stream, Data, Stream>(std::move(input), SettingsFilterReverse::CLASS_ID)
    , m_boundary(this->m_input->GetDuration())
{ }

template <class Stream, class Data> long long ReverseFilter<Stream, Data>::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    return m_position;
}

template <class Stream, class Data>
void ReverseFilter<Stream, Data>::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    const long long duration = GetDuration();
    m_position = std::clamp(time, 0LL, duration);
    m_boundary = duration - m_position;
    m_cache.clear();
}

template <class Stream, class Data> void ReverseFilter<Stream, Data>::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    // What was not handed out yet is decoded again.
    m_boundary = GetDuration() - m_position;
    m_cache.clear();
    this->m_input->ReleaseInternalData();
}

template <class Stream, class Data> RefPtr<Data> ReverseFilter<Stream, Data>::Read()
{
    std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
    if (m_cache.empty()) {
        if (m_boundary <= 0)
            return nullptr;
        const long long low = std::max(0LL, m_boundary - window);
        this->m_input->RequestSeek(low, nullptr);
        this->m_input->DoSeek();
        const long long next = fill(low);
        if (m_cache.empty()) {
            m_boundary = 0;
            return nullptr;
        }
        m_boundary = next;
    }
    RefPtr<Data> data = m_cache.back();
    m_cache.pop_back();
    RefPtr<Data> out = flipped(data);
    m_position = out->GetTimeStamp() + out->GetDuration();
    this->countRead();
    return out;
}

// Whole frames: the window ends where its first frame starts.
template <> long long ReverseVideo::fill(long long low)
{
    while (RefPtr<IDataVideo> frame = m_input->Read()) {
        if (frame->GetTimeStamp() >= m_boundary)
            break;
        if (endOf(*frame) <= low && frame->GetDuration() > 0)
            continue;
        m_cache.push_back(frame);
    }
    return m_cache.empty() ? 0 : m_cache.front()->GetTimeStamp();
}

// Only the samples in [low, boundary) belong to this window.
template <> long long ReverseAudio::fill(long long low)
{
    while (RefPtr<IDataAudio> block = m_input->Read()) {
        const int rate = rateOf(*block);
        const long long begin = block->GetTimeStamp();
        if (begin >= m_boundary || rate <= 0)
            break;
        const long long count = block->GetSampleCount();
        const long long first = std::clamp(ClipSamples::samplesAt(low - begin, rate), 0LL, count);
        const long long last = std::clamp(ClipSamples::samplesAt(m_boundary - begin, rate), 0LL, count);
        if (last > first)
            m_cache.push_back(
                ClipSamples::copyRange(*block, static_cast<unsigned>(first), static_cast<unsigned>(last - first)));
    }
    return low;
}

// A frame is shown as it is, for its time counted back from the end.
template <> RefPtr<IDataVideo> ReverseVideo::flipped(const RefPtr<IDataVideo>& frame)
{
    long long begin = GetDuration() - endOf(*frame);
    long long length = frame->GetDuration();
    if (begin < 0) {
        length += begin;
        begin = 0;
    }
    RefPtr<IDataVideo> out = FrameView::Create(frame);
    out->SetTimeStamp(begin);
    out->SetDuration(std::max(0LL, length));
    return out;
}

template <> RefPtr<IDataAudio> ReverseAudio::flipped(const RefPtr<IDataAudio>& block)
{
    RefPtr<IDataAudio> out = reversed(*block);
    out->SetTimeStamp(std::max(0LL, GetDuration() - endOf(*block)));
    out->SetDuration(block->GetDuration());
    return out;
}

template class ReverseFilter<IStreamVideo, IDataVideo>;
template class ReverseFilter<IStreamAudio, IDataAudio>;

// --- volume ---

AudioVolumeFilter::AudioVolumeFilter(RefPtr<IStreamAudio> input, const SettingsFilterAudioVolume& settings)
    : ClipAudioFilter(std::move(input), SettingsFilterAudioVolume::CLASS_ID)
    , m_settings(settings)
{ }

void AudioVolumeFilter::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    factor();
    m_input->RequestSeek(time, context);
    m_sought = true;
}

double AudioVolumeFilter::factor()
{
    if (!m_settings.normalize)
        return m_settings.gain;
    if (m_peak < 0) {
        // One pass over the whole input for its peak, then back to where it was.
        const long long position = m_input->GetPosition();
        m_peak = 0;
        m_input->RequestSeek(0, nullptr);
        m_input->DoSeek();
        while (RefPtr<IDataAudio> block = m_input->Read()) {
            const int channels = block->GetSampleInfo().GetChannels();
            for (int channel = 0; channel < channels; ++channel) {
                for (unsigned i = 0; i < block->GetSampleCount(); ++i)
                    m_peak = std::max(m_peak, std::fabs(ClipSamples::get(*block, channel, i)));
            }
        }
        m_input->RequestSeek(position == LLONG_MIN ? 0 : std::max(0LL, position), nullptr);
        m_input->DoSeek();
    }
    return m_peak > 0 ? m_settings.gain / m_peak : m_settings.gain;
}

RefPtr<IDataAudio> AudioVolumeFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const double gain = factor();
    RefPtr<IDataAudio> block = m_input->Read();
    if (!block)
        return nullptr;
    RefPtr<IDataAudio> out = block->Clone();
    if (gain != 1.0) {
        const int channels = out->GetSampleInfo().GetChannels();
        for (int channel = 0; channel < channels; ++channel) {
            for (unsigned i = 0; i < out->GetSampleCount(); ++i)
                ClipSamples::set(*out, channel, i, ClipSamples::get(*block, channel, i) * gain);
        }
    }
    countRead();
    return out;
}

// --- audio effects ---

EffectsFilterAudio::EffectsFilterAudio(RefPtr<IStreamAudio> input)
    : ClipFilterBase(std::move(input), IFilterLink::EFFECTS_AUDIO)
{ }

void EffectsFilterAudio::AddEffect(const RefPtr<IEffectAudio>& effect)
{
    if (!effect)
        VORLIX_THROW(InvalidArgumentException, "No effect to add");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effects.push_back(effect);
}

int EffectsFilterAudio::GetEffectCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_effects.size());
}

RefPtr<IDataAudio> EffectsFilterAudio::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataAudio> block = m_input->Read();
    if (!block)
        return nullptr;
    if (!m_effects.empty())
        block = block->Clone();
    for (const auto& effect : m_effects) {
        if (!block)
            break;
        effect->Process(block);
    }
    if (block)
        countRead();
    return block;
}

// --- resize ---

ResizeFilterVideo::ResizeFilterVideo(RefPtr<IStreamVideo> input, const SettingsResizer& settings)
    : ClipVideoFilter(std::move(input), SettingsResizer::CLASS_ID)
    , m_effect(new ResizeEffect())
{
    m_effect->SetSettings(settings);
}

ResizeFilterVideo::~ResizeFilterVideo() = default;

RefPtr<IDataVideo> ResizeFilterVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<IDataVideo> frame = m_input->Read();
    if (!frame)
        return nullptr;
    m_effect->Process(frame);
    countRead();
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> ResizeFilterVideo::GetFormatCodec() const
{
    RefPtr<const Conf::IFormatCodecVideo> input = m_input->GetFormatCodec();
    if (!input)
        return input;
    RefPtr<Conf::IFormatCodecVideo> codec = input->Clone();
    const Conf::FrameInfo info = m_effect->OutputFrameInfo(codec->GetFrameInfo());
    codec->InitByFrameAspect(info.width, info.height, info.aspectX, info.aspectY);
    codec->SetPixelFormat(PixFmt::BGRA);
    return codec;
}

} // namespace Vorlix::Proc
