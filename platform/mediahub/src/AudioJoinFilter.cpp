#include "AudioJoinFilter.h"

#include <algorithm>
#include <cstdlib>

#include <corebase/Exception.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace Vorlix::Proc {

namespace {

constexpr unsigned TailBlock = 1024;
// Stamps that miss the continuation by less than this are jitter of the stamping, not a gap.
constexpr long long JitterUs = 1000;

std::size_t lengthOf(const Samples::Planes& planes)
{
    return planes.empty() ? 0 : planes.front().size();
}

// The planes as `channels` channels: mono is spread, many channels fold into mono by their mean.
Samples::Planes remapped(Samples::Planes planes, int channels)
{
    if (static_cast<int>(planes.size()) == channels || planes.empty())
        return planes;
    const std::size_t count = lengthOf(planes);
    Samples::Planes out = Samples::silence(channels, static_cast<unsigned>(count));
    if (channels == 1) {
        for (const auto& plane : planes)
            Samples::mixInto(out, {plane}, 1.0f / static_cast<float>(planes.size()));
    } else if (planes.size() == 1) {
        for (auto& plane : out)
            plane = planes.front();
    } else {
        for (std::size_t c = 0; c < std::min(out.size(), planes.size()); ++c)
            out[c] = std::move(planes[c]);
    }
    return out;
}

} // namespace

// Rate conversion of one input's run of continuous packets, planar float in and out.
class AudioJoinFilter::Resampler
{
public:
    Resampler(int channels, int inRate, int outRate, long long position)
        : m_channels(channels)
        , m_inRate(inRate)
        , nextPosition(position)
    {
        AVChannelLayout layout {};
        av_channel_layout_default(&layout, channels);
        const int result = swr_alloc_set_opts2(
            &m_context, &layout, AV_SAMPLE_FMT_FLTP, outRate, &layout, AV_SAMPLE_FMT_FLTP, inRate, 0, nullptr);
        av_channel_layout_uninit(&layout);
        if (result < 0 || swr_init(m_context) < 0) {
            swr_free(&m_context);
            VORLIX_THROW(RuntimeException, "Audio join cannot convert the sample rate");
        }
    }
    ~Resampler() { swr_free(&m_context); }

    bool Fits(int channels, int inRate, long long stampUs) const
    {
        return channels == m_channels && inRate == m_inRate && std::llabs(stampUs - expectedStampUs) <= JitterUs;
    }

    // Null input drains what the converter holds.
    Samples::Planes Convert(const Samples::Planes* input)
    {
        const int inCount = input ? static_cast<int>(lengthOf(*input)) : 0;
        const int capacity = swr_get_out_samples(m_context, inCount);
        Samples::Planes out = Samples::silence(m_channels, static_cast<unsigned>(std::max(0, capacity)));
        if (capacity <= 0)
            return Samples::silence(m_channels, 0);
        std::vector<std::uint8_t*> outPointers;
        for (auto& plane : out)
            outPointers.push_back(reinterpret_cast<std::uint8_t*>(plane.data()));
        std::vector<const std::uint8_t*> inPointers;
        if (input) {
            for (const auto& plane : *input)
                inPointers.push_back(reinterpret_cast<const std::uint8_t*>(plane.data()));
        }
        const int converted
            = swr_convert(m_context, outPointers.data(), capacity, input ? inPointers.data() : nullptr, inCount);
        for (auto& plane : out)
            plane.resize(static_cast<std::size_t>(std::max(0, converted)));
        return out;
    }

private:
    int m_channels;
    int m_inRate;
    SwrContext* m_context = nullptr;

public:
    // Output sample where the next converted samples go, and the stamp of the next input packet
    // that continues the run.
    long long nextPosition;
    long long expectedStampUs = 0;
};

AudioJoinFilter::Input::Input(RefPtr<IStreamAudio> stream, float weight)
    : stream(std::move(stream))
    , weight(weight)
{ }

AudioJoinFilter::Input::Input(Input&&) noexcept = default;
AudioJoinFilter::Input& AudioJoinFilter::Input::operator=(Input&&) noexcept = default;
AudioJoinFilter::Input::~Input() = default;

AudioJoinFilter::AudioJoinFilter() = default;

AudioJoinFilter::~AudioJoinFilter() = default;

void AudioJoinFilter::AddInput(const RefPtr<IStreamAudio>& input, int level)
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "No input for the audio join");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_inputs.emplace_back(input, static_cast<float>(level) / 100.0f);
}

int AudioJoinFilter::GetInputCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_inputs.size());
}

long long AudioJoinFilter::GetDuration() const
{
    return m_endUs.load();
}

long long AudioJoinFilter::GetPosition()
{
    return m_endUs.load();
}

void AudioJoinFilter::RequestSeek(long long, const RefPtr<IStream>&)
{ }

void AudioJoinFilter::DoSeek()
{ }

bool AudioJoinFilter::GetSeekResult()
{
    return false;
}

void AudioJoinFilter::ReleaseInternalData()
{ }

RefPtr<const Conf::IFormatCodecAudio> AudioJoinFilter::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_info.IsValid()) {
        RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
        codec->SetSampleInfo(m_info);
        return codec;
    }
    return m_inputs.empty() ? nullptr : m_inputs.front().stream->GetFormatCodec();
}

RefPtr<IDataAudio> AudioJoinFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_inputs.empty())
        return nullptr;
    Input& lead = m_inputs.front();
    if (!lead.ended) {
        if (RefPtr<IDataAudio> packet = lead.stream->Read())
            return readLead(packet);
        lead.ended = true;
    }
    return readTail();
}

long long AudioJoinFilter::snapped(long long position, long long to) const
{
    if (to == LLONG_MIN)
        return position;
    const long long jitter = Samples::samplesOf(JitterUs, m_info.GetFrequency());
    return std::llabs(position - to) <= jitter ? to : position;
}

RefPtr<IDataAudio> AudioJoinFilter::readLead(const RefPtr<IDataAudio>& packet)
{
    const Conf::SampleInfo info = packet->GetSampleInfo();
    if (info != m_info) {
        m_info = info;
        for (std::size_t i = 1; i < m_inputs.size(); ++i)
            endResampling(m_inputs[i]);
    }
    const unsigned count = packet->GetSampleCount();
    const long long from = snapped(Samples::samplesOf(packet->GetTimeStamp(), m_info.GetFrequency()), m_next);
    Samples::Planes sum = Samples::silence(m_info.GetChannels(), count);
    Samples::mixInto(sum, Samples::toPlanes(*packet), m_inputs.front().weight);
    for (std::size_t i = 1; i < m_inputs.size(); ++i) {
        Input& input = m_inputs[i];
        while (queuedEnd(input) < from + count && pull(input)) { }
        Samples::mixInto(sum, take(input, from, count), input.weight);
    }
    RefPtr<IDataAudio> out = Samples::fromPlanes(sum, count, m_info);
    out->SetTimeStamp(packet->GetTimeStamp());
    out->SetDuration(packet->GetDuration());
    m_next = from + count;
    m_endUs.store(packet->GetTimeStamp() + packet->GetDuration());
    countRead();
    return out;
}

RefPtr<IDataAudio> AudioJoinFilter::readTail()
{
    for (;;) {
        bool running = false;
        long long from = LLONG_MAX;
        long long end = LLONG_MIN;
        for (std::size_t i = 1; i < m_inputs.size(); ++i) {
            Input& input = m_inputs[i];
            if (input.chunks.empty() && !input.ended)
                pull(input);
            running = running || !input.ended;
            if (!input.chunks.empty()) {
                from = std::min(from, input.chunks.front().start);
                end = std::max(end, queuedEnd(input));
            }
        }
        if (end == LLONG_MIN) {
            if (!running)
                return nullptr;
            continue;
        }
        if (m_next != LLONG_MIN)
            from = std::max(from, m_next);
        const unsigned count = static_cast<unsigned>(std::min<long long>(TailBlock, end - from));
        Samples::Planes sum = Samples::silence(m_info.GetChannels(), count);
        for (std::size_t i = 1; i < m_inputs.size(); ++i)
            Samples::mixInto(sum, take(m_inputs[i], from, count), m_inputs[i].weight);
        const int rate = m_info.GetFrequency();
        RefPtr<IDataAudio> out = Samples::fromPlanes(sum, count, m_info);
        out->SetTimeStamp(Samples::microsOf(from, rate));
        out->SetDuration(Samples::microsOf(from + count, rate) - Samples::microsOf(from, rate));
        m_next = from + count;
        m_endUs.store(Samples::microsOf(m_next, rate));
        countRead();
        return out;
    }
}

bool AudioJoinFilter::pull(Input& input)
{
    if (input.ended)
        return false;
    RefPtr<IDataAudio> packet = input.stream->Read();
    if (!packet) {
        input.ended = true;
        endResampling(input);
        return false;
    }
    const Conf::SampleInfo info = packet->GetSampleInfo();
    if (!m_info.IsValid())
        m_info = info;
    const int rate = m_info.GetFrequency();
    const int channels = m_info.GetChannels();
    const long long stamp = packet->GetTimeStamp();
    Samples::Planes samples = remapped(Samples::toPlanes(*packet), channels);
    if (info.GetFrequency() == rate) {
        endResampling(input);
        place(input, std::move(samples), Samples::samplesOf(stamp, rate));
        return true;
    }
    // Another rate: a run of continuous packets goes through one converter; a jump in the stamps
    // starts a new run at its own place.
    if (input.resampler && !input.resampler->Fits(channels, info.GetFrequency(), stamp))
        endResampling(input);
    if (!input.resampler) {
        input.resampler
            = std::make_unique<Resampler>(channels, info.GetFrequency(), rate, Samples::samplesOf(stamp, rate));
    }
    Resampler& resampler = *input.resampler;
    resampler.expectedStampUs = stamp + Samples::microsOf(packet->GetSampleCount(), info.GetFrequency());
    Samples::Planes converted = resampler.Convert(&samples);
    const long long position = resampler.nextPosition;
    resampler.nextPosition += static_cast<long long>(lengthOf(converted));
    place(input, std::move(converted), position);
    return true;
}

void AudioJoinFilter::endResampling(Input& input)
{
    if (!input.resampler)
        return;
    Samples::Planes rest = input.resampler->Convert(nullptr);
    const long long position = input.resampler->nextPosition;
    input.resampler.reset();
    place(input, std::move(rest), position);
}

long long AudioJoinFilter::queuedEnd(const Input& input)
{
    if (input.chunks.empty())
        return input.consumed;
    const Chunk& last = input.chunks.back();
    return last.start + static_cast<long long>(lengthOf(last.samples));
}

void AudioJoinFilter::place(Input& input, Samples::Planes samples, long long position)
{
    const long long count = static_cast<long long>(lengthOf(samples));
    if (count == 0)
        return;
    const long long end = queuedEnd(input);
    position = snapped(position, end);
    if (end != LLONG_MIN && position < end) {
        // Those moments were filled or handed out already.
        const long long overlap = end - position;
        if (overlap >= count)
            return;
        for (auto& plane : samples)
            plane.erase(plane.begin(), plane.begin() + overlap);
        position = end;
    }
    input.chunks.push_back(Chunk {position, std::move(samples)});
}

Samples::Planes AudioJoinFilter::take(Input& input, long long from, unsigned count)
{
    const long long to = from + count;
    Samples::Planes out = Samples::silence(m_info.GetChannels(), count);
    while (!input.chunks.empty()) {
        Chunk& chunk = input.chunks.front();
        const long long chunkEnd = chunk.start + static_cast<long long>(lengthOf(chunk.samples));
        if (chunk.start >= to)
            break;
        const long long copyFrom = std::max(from, chunk.start);
        const long long copyTo = std::min(to, chunkEnd);
        for (std::size_t c = 0; c < std::min(out.size(), chunk.samples.size()) && copyFrom < copyTo; ++c) {
            const auto& plane = chunk.samples[c];
            std::copy(plane.begin() + (copyFrom - chunk.start), plane.begin() + (copyTo - chunk.start),
                out[c].begin() + (copyFrom - from));
        }
        if (chunkEnd > to) {
            for (auto& plane : chunk.samples)
                plane.erase(plane.begin(), plane.begin() + (to - chunk.start));
            chunk.start = to;
            break;
        }
        input.chunks.pop_front();
    }
    input.consumed = std::max(input.consumed, to);
    return out;
}

} // namespace Vorlix::Proc
