#include "VoiceFilters.h"
#include "ChainNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>
#include <libSettings/SettingsAudio.h>
#include <procbase/ProcessingError.h>

extern "C" {
#include <libavutil/opt.h>
}

#include <speex/speex_preprocess.h>

#include "AvCommon.h"
#include "ClipSamples.h"
#include "FilterLibrary.h"
#include "FrameGraph.h"

namespace Vorlix::Proc {

namespace {

std::string number(double value)
{
    return chainNumberShort(value, 6);
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// A chain of the filter library over planar doubles; pts count input samples. The first `latency`
// samples it gives are what it held back before the input began, and go.
class GraphProcessor final : public SampleProcessor
{
public:
    // `inFloat` feeds single precision, for chains whose filters work in it alone (the library would
    // convert on both sides otherwise).
    GraphProcessor(const Conf::SampleInfo& info, const std::string& chain, std::size_t latency, bool inFloat = false)
        : m_format(inFloat ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_DBLP)
        , m_channels(info.GetChannels())
        , m_rate(info.GetFrequency())
        , m_latency(latency)
        , m_skip(latency)
    {
        m_graph = Av::filters().avfilter_graph_alloc();
        if (!m_graph)
            VORLIX_THROW(ProcessingError, "Out of memory for a filter graph");
        m_graph->nb_threads = 1;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, m_channels);
        char layoutName[128] = {0};
        av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
        av_channel_layout_uninit(&layout);
        const std::string arguments = "sample_rate=" + std::to_string(m_rate)
            + ":sample_fmt=" + av_get_sample_fmt_name(m_format) + ":channel_layout=" + layoutName + ":time_base=1/"
            + std::to_string(m_rate);
        int result = Av::filters().avfilter_graph_create_filter(
            &m_source, Av::filters().avfilter_get_by_name("abuffer"), "in", arguments.c_str(), nullptr, m_graph);
        if (result >= 0)
            result = Av::filters().avfilter_graph_create_filter(
                &m_sink, Av::filters().avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, m_graph);
        if (result >= 0) {
            const AVSampleFormat formats[] = {m_format, AV_SAMPLE_FMT_NONE};
            result = av_opt_set_int_list(m_sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        }
        if (result >= 0) {
            const int rates[] = {m_rate, -1};
            result = av_opt_set_int_list(m_sink, "sample_rates", rates, -1, AV_OPT_SEARCH_CHILDREN);
        }
        if (result >= 0)
            result = linkFilterChain(m_graph, m_source, m_sink, chain);
        if (result < 0) {
            Av::filters().avfilter_graph_free(&m_graph);
            Av::fail("Cannot build the sound chain " + chain, result);
        }
    }
    ~GraphProcessor() override { Av::filters().avfilter_graph_free(&m_graph); }
    GraphProcessor(const GraphProcessor&) = delete;
    GraphProcessor& operator=(const GraphProcessor&) = delete;

    void push(const std::vector<const double*>& planes, std::size_t count) override
    {
        if (count == 0)
            return;
        Av::FramePtr frame(av_frame_alloc());
        frame->format = m_format;
        frame->sample_rate = m_rate;
        frame->nb_samples = static_cast<int>(count);
        av_channel_layout_default(&frame->ch_layout, m_channels);
        frame->pts = m_pts;
        m_pts += frame->nb_samples;
        int result = av_frame_get_buffer(frame.get(), 0);
        if (result < 0)
            Av::fail("Cannot allocate audio for a sound chain", result);
        for (int channel = 0; channel < m_channels; ++channel) {
            const double* plane = planes[static_cast<std::size_t>(channel)];
            if (m_format == AV_SAMPLE_FMT_FLTP)
                std::copy(plane, plane + count, reinterpret_cast<float*>(frame->extended_data[channel]));
            else
                std::copy(plane, plane + count, reinterpret_cast<double*>(frame->extended_data[channel]));
        }
        result = Av::filters().av_buffersrc_add_frame_flags(m_source, frame.get(), 0);
        if (result < 0)
            Av::fail("A sound chain refused audio", result);
    }

    void finish() override
    {
        if (m_latency > 0) {
            // Silence lets out what the chain holds back.
            const std::vector<double> silence(m_latency, 0.0);
            push(std::vector<const double*>(static_cast<std::size_t>(m_channels), silence.data()), m_latency);
        }
        if (Av::filters().av_buffersrc_add_frame_flags(m_source, nullptr, 0) < 0)
            VORLIX_THROW(ProcessingError, "A sound chain cannot end");
    }

    void pull(std::vector<std::vector<double>>& out) override
    {
        for (;;) {
            Av::FramePtr frame(av_frame_alloc());
            if (Av::filters().av_buffersink_get_frame(m_sink, frame.get()) < 0)
                return;
            const auto count = static_cast<std::size_t>(frame->nb_samples);
            const std::size_t skip = std::min(m_skip, count);
            m_skip -= skip;
            for (int channel = 0; channel < m_channels; ++channel) {
                std::vector<double>& target = out[static_cast<std::size_t>(channel)];
                if (channel >= frame->ch_layout.nb_channels)
                    target.resize(target.size() + count - skip, 0.0);
                else if (m_format == AV_SAMPLE_FMT_FLTP)
                    target.insert(target.end(), reinterpret_cast<const float*>(frame->extended_data[channel]) + skip,
                        reinterpret_cast<const float*>(frame->extended_data[channel]) + count);
                else
                    target.insert(target.end(), reinterpret_cast<const double*>(frame->extended_data[channel]) + skip,
                        reinterpret_cast<const double*>(frame->extended_data[channel]) + count);
            }
        }
    }

private:
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    AVSampleFormat m_format;
    int m_channels;
    int m_rate;
    std::size_t m_latency;
    std::size_t m_skip;
    int64_t m_pts = 0;
};

// The speech preprocessor's noise suppression: 20 ms frames of 16-bit samples, one state per
// channel (its noise estimate follows that channel alone).
class NoiseSuppressor final : public SampleProcessor
{
public:
    NoiseSuppressor(const Conf::SampleInfo& info, int level)
        : m_frame(static_cast<std::size_t>(std::max(1, info.GetFrequency() / 50)))
        , m_skip(m_frame)
        , m_pending(static_cast<std::size_t>(info.GetChannels()))
        , m_ready(static_cast<std::size_t>(info.GetChannels()))
    {
        for (int channel = 0; channel < info.GetChannels(); ++channel) {
            SpeexPreprocessState* state = speex_preprocess_state_init(static_cast<int>(m_frame), info.GetFrequency());
            if (!state)
                VORLIX_THROW(ProcessingError, "Cannot start noise suppression");
            // Level changes and dereverberation stay off (their defaults): only noise is taken away.
            int on = 1;
            int suppress = level;
            speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_DENOISE, &on);
            speex_preprocess_ctl(state, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppress);
            m_states.push_back(state);
        }
    }
    ~NoiseSuppressor() override
    {
        for (SpeexPreprocessState* state : m_states)
            speex_preprocess_state_destroy(state);
    }
    NoiseSuppressor(const NoiseSuppressor&) = delete;
    NoiseSuppressor& operator=(const NoiseSuppressor&) = delete;

    void push(const std::vector<const double*>& planes, std::size_t count) override
    {
        for (std::size_t channel = 0; channel < m_states.size(); ++channel) {
            std::vector<spx_int16_t>& pending = m_pending[channel];
            const double* in = planes[channel];
            for (std::size_t i = 0; i < count; ++i)
                pending.push_back(
                    static_cast<spx_int16_t>(std::lround(std::clamp(in[i] * 32768.0, -32768.0, 32767.0))));
        }
        run();
    }

    void finish() override
    {
        // The preprocessor gives each frame out one frame late: a frame of silence and the rest of
        // the last one let it out.
        const std::size_t rest = m_pending.empty() ? 0 : m_pending.front().size() % m_frame;
        const std::size_t tail = m_frame + (rest ? m_frame - rest : 0);
        for (std::vector<spx_int16_t>& pending : m_pending)
            pending.resize(pending.size() + tail, 0);
        run();
    }

    void pull(std::vector<std::vector<double>>& out) override
    {
        for (std::size_t channel = 0; channel < m_ready.size(); ++channel) {
            std::vector<double>& target = out[channel];
            target.insert(target.end(), m_ready[channel].begin(), m_ready[channel].end());
            m_ready[channel].clear();
        }
    }

private:
    void run()
    {
        while (!m_pending.empty() && m_pending.front().size() >= m_frame) {
            const std::size_t skip = std::min(m_skip, m_frame);
            for (std::size_t channel = 0; channel < m_states.size(); ++channel) {
                std::vector<spx_int16_t>& pending = m_pending[channel];
                speex_preprocess_run(m_states[channel], pending.data());
                for (std::size_t i = skip; i < m_frame; ++i)
                    m_ready[channel].push_back(pending[i] / 32768.0);
                pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(m_frame));
            }
            m_skip -= skip;
        }
    }

    std::size_t m_frame;
    std::size_t m_skip;
    std::vector<SpeexPreprocessState*> m_states;
    std::vector<std::vector<spx_int16_t>> m_pending;
    std::vector<std::vector<double>> m_ready;
};

// Whole channels at a time, scaled as ClipSamples scales single samples (a filter reads and writes
// every sample: one look-up of the format per channel, not per sample).
struct Layout
{
    int format; // the packed code
    int plane;
    std::size_t first; // samples before the channel's first
    std::size_t stride; // samples between two of the channel's
};

Layout layoutOf(const Conf::SampleInfo& info, int channel)
{
    if (info.IsPlanar())
        return {info.GetSampleFormat() - 5, channel, 0, 1};
    return {info.GetSampleFormat(), 0, static_cast<std::size_t>(channel), static_cast<std::size_t>(info.GetChannels())};
}

template <class T, class Convert>
void readAs(const std::uint8_t* data, const Layout& layout, std::size_t count, double* out, Convert convert)
{
    for (std::size_t i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, data + (layout.first + i * layout.stride) * sizeof(T), sizeof value);
        out[i] = convert(value);
    }
}

template <class T, class Convert>
void writeAs(std::uint8_t* data, const Layout& layout, std::size_t count, const double* in, Convert convert)
{
    for (std::size_t i = 0; i < count; ++i) {
        const double sample = std::isfinite(in[i]) ? in[i] : 0.0;
        const T value = convert(sample);
        std::memcpy(data + (layout.first + i * layout.stride) * sizeof(T), &value, sizeof value);
    }
}

void readChannel(const IDataAudio& block, int channel, std::size_t count, double* out)
{
    const Layout layout = layoutOf(block.GetSampleInfo(), channel);
    const std::uint8_t* data = block.GetPlaneData(layout.plane);
    if (!data) {
        std::fill(out, out + count, 0.0);
        return;
    }
    switch (layout.format) {
    case Conf::SampleFormatU8:
        return readAs<std::uint8_t>(data, layout, count, out, [](std::uint8_t v) { return (int(v) - 128) / 128.0; });
    case Conf::SampleFormatS16:
        return readAs<std::int16_t>(data, layout, count, out, [](std::int16_t v) { return v / 32768.0; });
    case Conf::SampleFormatS32:
        return readAs<std::int32_t>(data, layout, count, out, [](std::int32_t v) { return v / 2147483648.0; });
    case Conf::SampleFormatFloat:
        return readAs<float>(data, layout, count, out, [](float v) { return double(v); });
    case Conf::SampleFormatDouble:
        return readAs<double>(data, layout, count, out, [](double v) { return v; });
    default:
        std::fill(out, out + count, 0.0);
    }
}

// Samples that are not numbers are written as silence.
void writeChannel(IDataAudio& block, int channel, std::size_t count, const double* in)
{
    const Layout layout = layoutOf(block.GetSampleInfo(), channel);
    std::uint8_t* data = block.GetPlaneData(layout.plane);
    if (!data)
        return;
    switch (layout.format) {
    case Conf::SampleFormatU8:
        return writeAs<std::uint8_t>(data, layout, count, in,
            [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v * 128.0 + 128.0, 0.0, 255.0))); });
    case Conf::SampleFormatS16:
        return writeAs<std::int16_t>(data, layout, count, in, [](double v) {
            return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
        });
    case Conf::SampleFormatS32:
        return writeAs<std::int32_t>(data, layout, count, in, [](double v) {
            return static_cast<std::int32_t>(std::clamp(std::round(v * 2147483648.0), -2147483648.0, 2147483647.0));
        });
    case Conf::SampleFormatFloat:
        return writeAs<float>(data, layout, count, in, [](double v) { return static_cast<float>(v); });
    case Conf::SampleFormatDouble:
        return writeAs<double>(data, layout, count, in, [](double v) { return v; });
    default:
        break;
    }
}

ProcessorMaker chainOf(std::string chain, bool inFloat = false)
{
    return [chain = std::move(chain), inFloat](
               const Conf::SampleInfo& info) { return std::make_unique<GraphProcessor>(info, chain, 0, inFloat); };
}

} // namespace

// --- the filter ---

VoiceFilter::VoiceFilter(
    RefPtr<IStreamAudio> input, unsigned classId, ProcessorMaker make, VoiceMix mix, long long history)
    : ClipAudioFilter(std::move(input), classId)
    , m_make(std::move(make))
    , m_mix(std::move(mix))
    , m_history(std::max(0LL, history))
{ }

VoiceFilter::~VoiceFilter() = default;

long long VoiceFilter::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_seekDue && !m_waiting.empty())
        return m_waiting.front()->GetTimeStamp();
    return m_input->GetPosition();
}

void VoiceFilter::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_seekDue = true;
    m_seekTime = time;
    m_seekContext = context;
    m_input->RequestSeek(time, context);
}

void VoiceFilter::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    reset();
    preroll(m_seekTime, m_seekContext);
}

void VoiceFilter::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Processing starts again where the output stands.
    const long long position = GetPosition();
    m_input->ReleaseInternalData();
    if (position >= 0) {
        m_input->RequestSeek(position, nullptr);
        m_input->DoSeek();
    }
    reset();
    if (position >= 0)
        preroll(position, nullptr);
}

namespace {

// The index of a block's first sample in the clip's own time: stamps are whole microseconds, rounded.
long long firstSampleOf(const IDataAudio& block)
{
    const long long rate = std::max(1, block.GetSampleInfo().GetFrequency());
    const long long stamp = block.GetTimeStamp();
    return static_cast<long long>((static_cast<__int128>(stamp) * rate + (stamp >= 0 ? 500000 : -500000)) / 1000000);
}

} // namespace

void VoiceFilter::preroll(long long time, const RefPtr<IStream>& context)
{
    if (m_history <= 0)
        return;
    // Where the seek lands: the first block it gives.
    const RefPtr<IDataAudio> landing = m_input->Read();
    if (landing && landing->GetTimeStamp() > 0) {
        const long long end = firstSampleOf(*landing);
        m_input->RequestSeek(std::max(0LL, landing->GetTimeStamp() - m_history), context);
        m_input->DoSeek();
        while (const RefPtr<IDataAudio> block = m_input->Read()) {
            if (block->GetSampleCount() == 0 || block->GetSampleInfo().GetChannels() <= 0)
                continue;
            const long long first = firstSampleOf(*block);
            if (first >= end)
                break;
            const long long count = std::min<long long>(block->GetSampleCount(), end - first);
            feed(*block, static_cast<std::size_t>(count));
            m_dropping += count;
            dropHistory();
            if (first + count >= end)
                break;
        }
    }
    m_input->RequestSeek(time, context);
    m_input->DoSeek();
}

void VoiceFilter::dropHistory()
{
    const auto drop = static_cast<std::size_t>(std::min<long long>(m_dropping, static_cast<long long>(ready())));
    m_head += drop;
    m_dropping -= static_cast<long long>(drop);
}

void VoiceFilter::reset()
{
    m_processor.reset();
    m_waiting.clear();
    m_held = nullptr;
    m_out.clear();
    m_head = 0;
    m_pushed = 0;
    m_pulled = 0;
    m_dropping = 0;
    m_inputEnded = false;
    m_seekDue = false;
}

std::size_t VoiceFilter::ready() const
{
    return m_out.empty() ? 0 : m_out.front().size() - m_head;
}

void VoiceFilter::closeProcessor()
{
    if (!m_processor)
        return;
    m_processor->finish();
    const std::size_t before = ready();
    m_processor->pull(m_out);
    m_pulled += static_cast<long long>(ready() - before);
    // Whatever the processor gave beyond its input goes; what it kept back is silence.
    const long long extra = m_pulled - m_pushed;
    for (std::vector<double>& channel : m_out) {
        if (extra > 0)
            channel.resize(
                channel.size() - static_cast<std::size_t>(std::min<long long>(extra, channel.size() - m_head)));
        else if (extra < 0)
            channel.resize(channel.size() + static_cast<std::size_t>(-extra), 0.0);
    }
    m_processor.reset();
    m_pushed = 0;
    m_pulled = 0;
    dropHistory();
}

void VoiceFilter::feed(const IDataAudio& block, std::size_t limit)
{
    const Conf::SampleInfo info = block.GetSampleInfo();
    if (!m_processor || info != m_info) {
        closeProcessor();
        if (m_out.size() != static_cast<std::size_t>(info.GetChannels())) {
            m_out.assign(static_cast<std::size_t>(info.GetChannels()), {});
            m_head = 0;
        }
        m_info = info;
        m_processor = m_make(info);
    }
    const int channels = info.GetChannels();
    const auto count = std::min(static_cast<std::size_t>(block.GetSampleCount()), limit);
    m_planes.resize(static_cast<std::size_t>(channels));
    std::vector<const double*> pointers;
    for (int channel = 0; channel < channels; ++channel) {
        std::vector<double>& plane = m_planes[static_cast<std::size_t>(channel)];
        plane.resize(count);
        readChannel(block, channel, count, plane.data());
        pointers.push_back(plane.data());
    }
    m_processor->push(pointers, count);
    m_pushed += static_cast<long long>(count);
    const std::size_t before = ready();
    m_processor->pull(m_out);
    m_pulled += static_cast<long long>(ready() - before);
    dropHistory();
}

RefPtr<IDataAudio> VoiceFilter::emit()
{
    RefPtr<IDataAudio> dry = m_waiting.front();
    m_waiting.pop_front();
    const Conf::SampleInfo info = dry->GetSampleInfo();
    const auto count = static_cast<std::size_t>(dry->GetSampleCount());
    RefPtr<IDataAudio> out = DataAudioFF::CreateBySampleCount(info, static_cast<unsigned>(count));
    const int rate = std::max(1, info.GetFrequency());
    // Stamps are whole microseconds, rounded: the nearest sample is the block's first.
    const long long first = static_cast<long long>(
        (static_cast<__int128>(dry->GetTimeStamp()) * rate + (dry->GetTimeStamp() >= 0 ? 500000 : -500000)) / 1000000);
    std::vector<double> drySamples(m_mix ? count : 0);
    for (int channel = 0; channel < info.GetChannels(); ++channel) {
        double* wet = m_out[static_cast<std::size_t>(channel)].data() + m_head;
        if (m_mix) {
            readChannel(*dry, channel, count, drySamples.data());
            m_mix(first, rate, channel, drySamples.data(), wet, count);
        }
        writeChannel(*out, channel, count, wet);
    }
    m_head += count;
    if (m_head > 65536 && m_head * 2 > m_out.front().size()) {
        for (std::vector<double>& channel : m_out)
            channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    out->SetTimeStamp(dry->GetTimeStamp());
    out->SetDuration(dry->GetDuration());
    countRead();
    return out;
}

RefPtr<IDataAudio> VoiceFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_seekDue)
        DoSeek();
    for (;;) {
        if (!m_waiting.empty() && ready() >= static_cast<std::size_t>(m_waiting.front()->GetSampleCount()))
            return emit();
        if (!m_waiting.empty() && !m_processor) {
            // The processor has ended and gave all it will: what is missing is silence.
            const std::size_t missing = static_cast<std::size_t>(m_waiting.front()->GetSampleCount()) - ready();
            for (std::vector<double>& channel : m_out)
                channel.resize(channel.size() + missing, 0.0);
            continue;
        }
        RefPtr<IDataAudio> block;
        if (m_held) {
            block = std::move(m_held);
            m_held = nullptr;
        } else if (m_inputEnded) {
            return nullptr;
        } else {
            block = m_input->Read();
            if (!block) {
                m_inputEnded = true;
                closeProcessor();
                continue;
            }
            if (block->GetSampleCount() == 0 || block->GetSampleInfo().GetChannels() <= 0)
                continue;
            if (m_processor && block->GetSampleInfo() != m_info) {
                // A new description: what waits is finished by the old processor first.
                closeProcessor();
                if (!m_waiting.empty()) {
                    m_held = block;
                    continue;
                }
            }
        }
        feed(*block);
        m_waiting.push_back(block);
    }
}

} // namespace Vorlix::Proc

namespace Vorlix::Proc {

namespace {

// Lists longer than this are cut: the work per sample grows with them.
constexpr std::size_t maxEntries = 64;
constexpr int maxEchoDelay = 90000; // ms, the echo filter's range
constexpr int maxVoiceDelay = 10000; // ms
// The robot's zero phase works on windows of 512 with a hop of 128: the transform holds back a
// window less a hop.
constexpr std::size_t robotWindow = 512;
// Input fed before the point of a seek (microseconds): an echo or a chorus needs its longest delay to
// play as it does from the start, exactly; band filters, the pitch and the robot settle within a
// fraction of a second; the noise suppressor learns the noise over about a second.
constexpr long long settleTime = 250000;
constexpr long long noiseLearningTime = 1000000;

long long historyOf(int longestMs)
{
    // A sample or two of margin for the rounding of the block stamps.
    return longestMs > 0 ? longestMs * 1000LL + 1000 : 0;
}

std::uint64_t scramble(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// In [0, 1), fixed by the arguments.
double uniform(long long index, std::uint64_t salt)
{
    return static_cast<double>(scramble(static_cast<std::uint64_t>(index) ^ scramble(salt)) >> 11) * 0x1.0p-53;
}

std::string equalizerChain(const SettingsAudioEqualizer& settings, int rate)
{
    std::string chain;
    std::size_t used = 0;
    for (const SettingsAudioEqualizer::BandEq& band : settings.GetBands()) {
        // Out-of-range bands cannot be heard; a gain that is not a number (a degenerate curve) is none.
        const double gain = std::clamp(finiteOr(band.gain, 0.0), -60.0, 60.0);
        if (band.frequency <= 0 || 2LL * band.frequency >= rate || gain == 0.0 || used == maxEntries)
            continue;
        chain += (chain.empty() ? "" : ",") + std::string("equalizer=f=") + std::to_string(band.frequency)
            + ":t=o:w=1:g=" + number(gain);
        ++used;
    }
    return chain.empty() ? std::string("anull") : chain;
}

bool hearsBands(const SettingsAudioEqualizer& settings)
{
    return std::any_of(
        settings.GetBands().begin(), settings.GetBands().end(), [](const SettingsAudioEqualizer::BandEq& band) {
            return band.frequency > 0 && std::isfinite(band.gain) && band.gain != 0.0;
        });
}

double gain(double value)
{
    return std::clamp(finiteOr(value, 1.0), 0.0, 1.0);
}

// Decays outside (0, 1] or not numbers make an echo or a voice silent.
bool audible(double decay)
{
    return std::isfinite(decay) && decay > 0;
}

// 1 for a pitch that leaves the voice as it is, else the frequency factor within [0.25, 4].
double frequencyFactor(double pitch)
{
    if (!std::isfinite(pitch) || pitch <= 0)
        return 1.0;
    const double factor = 1.0 / std::clamp(pitch, 0.25, 4.0);
    return std::fabs(factor - 1.0) < 1e-6 ? 1.0 : factor;
}

// Shifts frequencies by `factor`, keeping the tempo; empty for 1.
std::string pitchChain(double factor, int rate)
{
    if (factor == 1.0)
        return {};
    if (Av::filters().avfilter_get_by_name("rubberband"))
        return "rubberband=pitch=" + number(factor);
    // Without the stretcher: play faster or slower, then restore the tempo (atempo takes 0.5 to 100).
    std::string chain = "asetrate=" + std::to_string(std::lround(rate * factor)) + ",aresample=" + std::to_string(rate);
    double tempo = 1.0 / factor;
    while (tempo < 0.5) {
        chain += ",atempo=0.5";
        tempo /= 0.5;
    }
    return chain + ",atempo=" + number(tempo);
}

RefPtr<IStreamAudio> echoFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioEcho& settings)
{
    std::string delays;
    std::string decays;
    std::size_t used = 0;
    int longest = 0;
    for (const SettingsAudioEcho::Echo& echo : settings.GetEchos()) {
        if (!audible(echo.decay) || used == maxEntries)
            continue;
        const int delay = std::clamp(echo.delay, 1, maxEchoDelay);
        longest = std::max(longest, delay);
        delays += (used ? "|" : "") + std::to_string(delay);
        decays += (used ? "|" : "") + number(std::min(echo.decay, 1.0));
        ++used;
    }
    if (!used)
        return input;
    return new VoiceFilter(input, SettingsAudioEcho::CLASS_ID,
        chainOf("aecho=in_gain=" + number(gain(settings.GetGainIn()))
            + ":out_gain=" + number(gain(settings.GetGainOut())) + ":delays=" + delays + ":decays=" + decays),
        {}, historyOf(longest));
}

RefPtr<IStreamAudio> chorusFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioReverberation& settings)
{
    std::string delays;
    std::string decays;
    std::string speeds;
    std::string depths;
    std::size_t used = 0;
    int longest = 0;
    for (const SettingsAudioReverberation::Voice& voice : settings.GetVoices()) {
        if (!audible(voice.decay) || used == maxEntries)
            continue;
        const int delay = std::clamp(voice.delay, 1, maxVoiceDelay);
        const double depth = std::clamp(finiteOr(voice.depth, 0.0), 0.0, std::min(100.0, double(delay)));
        longest = std::max(longest, delay + static_cast<int>(std::ceil(depth)));
        const char* bar = used ? "|" : "";
        delays += bar + std::to_string(delay);
        decays += bar + number(std::min(voice.decay, 1.0));
        // A still or unbounded swing has no period the filter can hold.
        speeds += bar + number(std::clamp(finiteOr(voice.speed, 0.1), 0.1, 20.0));
        depths += bar + number(depth);
        ++used;
    }
    if (!used)
        return input;
    return new VoiceFilter(input, SettingsAudioReverberation::CLASS_ID,
        chainOf("chorus=in_gain=" + number(gain(settings.GetGainIn()))
                + ":out_gain=" + number(gain(settings.GetGainOut())) + ":delays=" + delays + ":decays=" + decays
                + ":speeds=" + speeds + ":depths=" + depths,
            true),
        {}, historyOf(longest));
}

RefPtr<IStreamAudio> equalizerFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioEqualizer& settings)
{
    if (!hearsBands(settings))
        return input;
    return new VoiceFilter(
        input, SettingsAudioEqualizer::CLASS_ID,
        [settings](const Conf::SampleInfo& info) {
            return std::make_unique<GraphProcessor>(info, equalizerChain(settings, info.GetFrequency()), 0);
        },
        {}, settleTime);
}

RefPtr<IStreamAudio> radioFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioRadio& settings)
{
    const double noise = std::clamp(finiteOr(settings.GetNoise(), 0.0), 0.0, 1.0);
    const int crackle = std::clamp(settings.GetCrackle(), 0, 1000);
    const SettingsAudioEqualizer bands = settings.GetEqualizer();
    VoiceMix mix
        = [noise, crackle](long long first, int rate, int channel, const double*, double* wet, std::size_t count) {
              if (noise > 0) {
                  const std::uint64_t salt = 0x6E6F697365ULL + static_cast<std::uint64_t>(channel);
                  for (std::size_t i = 0; i < count; ++i)
                      wet[i] += noise * (2.0 * uniform(first + static_cast<long long>(i), salt) - 1.0);
              }
              if (crackle <= 0)
                  return;
              // Time is cut in slots of half a millisecond; each holds a click with the chance that gives
              // `crackle` clicks a second. A click is a sharp decaying pulse of 2 ms, alike on every channel.
              const long long slot = std::max(1, rate / 2000);
              const long long length = std::max(1, rate / 500);
              const double chance = static_cast<double>(crackle) * static_cast<double>(slot) / rate;
              const long long end = first + static_cast<long long>(count);
              const auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
              for (long long s = floorDiv(first - length, slot); s <= floorDiv(end - 1, slot); ++s) {
                  if (uniform(s, 0x636C69636BULL) >= chance)
                      continue;
                  const long long start = s * slot + static_cast<long long>(uniform(s, 0x7768657265ULL) * slot);
                  const double amplitude
                      = (0.1 + 0.3 * uniform(s, 0x6C6F7564ULL)) * (uniform(s, 0x7369676EULL) < 0.5 ? -1.0 : 1.0);
                  for (long long n = std::max(start, first); n < std::min(start + length, end); ++n)
                      wet[n - first] += amplitude * std::exp(-5.0 * static_cast<double>(n - start) / length);
              }
          };
    return new VoiceFilter(
        input, SettingsAudioRadio::CLASS_ID,
        [bands](const Conf::SampleInfo& info) {
            return std::make_unique<GraphProcessor>(info, equalizerChain(bands, info.GetFrequency()), 0);
        },
        std::move(mix), settleTime);
}

RefPtr<IStreamAudio> pitchFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioPitch& settings)
{
    const double factor = frequencyFactor(settings.GetPitch());
    if (factor == 1.0)
        return input;
    return new VoiceFilter(
        input, SettingsAudioPitch::CLASS_ID,
        [factor](const Conf::SampleInfo& info) {
            return std::make_unique<GraphProcessor>(info, pitchChain(factor, info.GetFrequency()), 0);
        },
        {}, settleTime);
}

RefPtr<IStreamAudio> robotFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioRobot& settings)
{
    const double level = std::clamp(finiteOr(settings.GetLevel(), 1.0), 0.0, 1.0);
    if (level == 0.0)
        return input;
    const double factor = frequencyFactor(settings.GetPitch());
    VoiceMix mix;
    if (level < 1.0) {
        mix = [level](long long, int, int, const double* dry, double* wet, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                wet[i] = (1.0 - level) * dry[i] + level * wet[i];
        };
    }
    return new VoiceFilter(
        input, SettingsAudioRobot::CLASS_ID,
        [factor](const Conf::SampleInfo& info) {
            const std::string pitch = pitchChain(factor, info.GetFrequency());
            return std::make_unique<GraphProcessor>(info,
                "afftfilt=real='hypot(re,im)':imag='0':win_size=" + std::to_string(robotWindow) + ":overlap=0.75"
                    + (pitch.empty() ? "" : "," + pitch),
                robotWindow - robotWindow / 4);
        },
        std::move(mix), settleTime);
}

RefPtr<IStreamAudio> noiseFilter(const RefPtr<IStreamAudio>& input, const SettingsAudioNoiseSuppress& settings)
{
    if (settings.GetLevel() >= 0)
        return input;
    const int level = std::max(settings.GetLevel(), -100);
    return new VoiceFilter(
        input, SettingsAudioNoiseSuppress::CLASS_ID,
        [level](const Conf::SampleInfo& info) { return std::make_unique<NoiseSuppressor>(info, level); }, {},
        noiseLearningTime);
}

} // namespace

RefPtr<IStreamAudio> createVoiceFilter(const RefPtr<IStreamAudio>& input, const Settings& settings)
{
    if (!input)
        return nullptr;
    if (const auto* echo = dynamic_cast<const SettingsAudioEcho*>(&settings))
        return echoFilter(input, *echo);
    if (const auto* chorus = dynamic_cast<const SettingsAudioReverberation*>(&settings))
        return chorusFilter(input, *chorus);
    if (const auto* equalizer = dynamic_cast<const SettingsAudioEqualizer*>(&settings))
        return equalizerFilter(input, *equalizer);
    if (const auto* radio = dynamic_cast<const SettingsAudioRadio*>(&settings))
        return radioFilter(input, *radio);
    if (const auto* pitch = dynamic_cast<const SettingsAudioPitch*>(&settings))
        return pitchFilter(input, *pitch);
    if (const auto* robot = dynamic_cast<const SettingsAudioRobot*>(&settings))
        return robotFilter(input, *robot);
    if (const auto* noise = dynamic_cast<const SettingsAudioNoiseSuppress*>(&settings))
        return noiseFilter(input, *noise);
    return nullptr;
}

} // namespace Vorlix::Proc
