#include "CompositionSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>

namespace Vorlix::Proc::Samples {

namespace {

int packedOf(int format)
{
    return format >= Conf::SampleFormatU8Planar ? format - Conf::SampleFormatU8Planar : format;
}

float readSample(const std::uint8_t* p, int packed)
{
    switch (packed) {
    case Conf::SampleFormatU8:
        return (static_cast<int>(*p) - 128) / 128.0f;
    case Conf::SampleFormatS16: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return v / 32768.0f;
    }
    case Conf::SampleFormatS32: {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v / 2147483648.0);
    }
    case Conf::SampleFormatFloat: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case Conf::SampleFormatDouble: {
        double v;
        std::memcpy(&v, p, 8);
        return static_cast<float>(v);
    }
    default:
        return 0.0f;
    }
}

void writeSample(std::uint8_t* p, int packed, float value)
{
    const float v = std::clamp(value, -1.0f, 1.0f);
    switch (packed) {
    case Conf::SampleFormatU8:
        *p = static_cast<std::uint8_t>(std::clamp(std::lround(v * 128.0f) + 128, 0L, 255L));
        break;
    case Conf::SampleFormatS16: {
        const auto s = static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
        std::memcpy(p, &s, 2);
        break;
    }
    case Conf::SampleFormatS32: {
        const auto s = static_cast<std::int32_t>(
            std::clamp(std::llround(static_cast<double>(v) * 2147483648.0), -2147483648LL, 2147483647LL));
        std::memcpy(p, &s, 4);
        break;
    }
    case Conf::SampleFormatFloat:
        std::memcpy(p, &value, 4);
        break;
    case Conf::SampleFormatDouble: {
        const double d = value;
        std::memcpy(p, &d, 8);
        break;
    }
    default:
        break;
    }
}

} // namespace

Planes silence(int channels, unsigned count)
{
    return Planes(static_cast<std::size_t>(std::max(0, channels)), std::vector<float>(count, 0.0f));
}

void mixInto(Planes& sum, const Planes& samples, float weight)
{
    const std::size_t channels = std::min(sum.size(), samples.size());
    for (std::size_t c = 0; c < channels; ++c) {
        auto& target = sum[c];
        const auto& source = samples[c];
        const std::size_t count = std::min(target.size(), source.size());
        for (std::size_t i = 0; i < count; ++i)
            target[i] += source[i] * weight;
    }
}

Planes toPlanes(const IDataAudio& block)
{
    const Conf::SampleInfo info = block.GetSampleInfo();
    const int channels = info.GetChannels();
    const unsigned count = block.GetSampleCount();
    const int packed = packedOf(info.GetSampleFormat());
    const int bytes = info.GetBytesPerSample();
    Planes planes = silence(channels, count);
    if (channels <= 0 || bytes <= 0)
        return planes;
    if (info.IsPlanar()) {
        for (int c = 0; c < channels && c < block.GetPlaneCount(); ++c) {
            const std::uint8_t* p = block.GetPlaneData(c);
            if (packed == Conf::SampleFormatFloat) {
                std::memcpy(planes[c].data(), p, count * sizeof(float));
                continue;
            }
            for (unsigned i = 0; i < count; ++i)
                planes[c][i] = readSample(p + static_cast<std::size_t>(i) * bytes, packed);
        }
    } else {
        const std::uint8_t* p = block.GetPlaneData(0);
        for (unsigned i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c, p += bytes)
                planes[c][i] = readSample(p, packed);
        }
    }
    return planes;
}

RefPtr<IDataAudio> fromPlanes(const Planes& planes, unsigned count, const Conf::SampleInfo& info)
{
    RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(info, count);
    const int channels = info.GetChannels();
    const int packed = packedOf(info.GetSampleFormat());
    const int bytes = info.GetBytesPerSample();
    auto sample = [&](int c, unsigned i) {
        return c < static_cast<int>(planes.size()) && i < planes[c].size() ? planes[c][i] : 0.0f;
    };
    if (info.IsPlanar()) {
        for (int c = 0; c < channels && c < block->GetPlaneCount(); ++c) {
            std::uint8_t* p = block->GetPlaneData(c);
            for (unsigned i = 0; i < count; ++i)
                writeSample(p + static_cast<std::size_t>(i) * bytes, packed, sample(c, i));
        }
    } else {
        std::uint8_t* p = block->GetPlaneData(0);
        for (unsigned i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c, p += bytes)
                writeSample(p, packed, sample(c, i));
        }
    }
    return block;
}

long long samplesOf(long long us, int rate)
{
    return static_cast<long long>(std::llround(static_cast<long double>(us) * rate / 1000000.0L));
}

long long microsOf(long long samples, int rate)
{
    return static_cast<long long>(std::llround(static_cast<long double>(samples) * 1000000.0L / rate));
}

} // namespace Vorlix::Proc::Samples

#include <cmath>

#include "AudioConverter.h"

namespace Vorlix::Proc::Samples {

namespace {

std::size_t lengthOf(const Planes& planes)
{
    return planes.empty() ? 0 : planes.front().size();
}

} // namespace

Cursor::Cursor(RefPtr<IStreamAudio> stream, const Conf::SampleInfo& target)
    : m_stream(std::move(stream))
    , m_target(Conf::SampleFormatFloatPlanar, target.GetFrequency(), target.GetChannelLayout())
{
    RefPtr<AudioConverter> converter(new AudioConverter(m_stream));
    converter->SetOutputFormat(m_target);
    m_converted = converter;
}

Cursor::~Cursor() = default;

long long Cursor::samplesOf(long long us) const
{
    return Samples::samplesOf(us, m_target.GetFrequency());
}

long long Cursor::microsOf(long long samples) const
{
    return Samples::microsOf(samples, m_target.GetFrequency());
}

void Cursor::releaseInternalData()
{
    m_converted->ReleaseInternalData();
    m_fifo.clear();
    m_needSeek = true;
}

Planes Cursor::fetch(long long from, long long to)
{
    const int channels = m_target.GetChannels();
    const long long fifoEnd = m_fifoStart + static_cast<long long>(lengthOf(m_fifo));
    if (m_needSeek || from < m_fifoStart || from > fifoEnd + m_target.GetFrequency()) {
        m_converted->RequestSeek(microsOf(from), nullptr);
        m_converted->DoSeek();
        m_fifo = silence(channels, 0);
        m_fifoStart = from;
        m_needSeek = false;
        m_primed = false;
        m_ended = false;
    }
    while (!m_ended && m_fifoStart + static_cast<long long>(lengthOf(m_fifo)) < to) {
        RefPtr<IDataAudio> block = m_converted->Read();
        if (!block) {
            m_ended = true;
            break;
        }
        Planes planes = toPlanes(*block);
        planes.resize(static_cast<std::size_t>(channels), std::vector<float>(block->GetSampleCount(), 0.0f));
        const long long blockStart = samplesOf(block->GetTimeStamp());
        if (!m_primed) {
            m_fifo = silence(channels, 0);
            m_fifoStart = blockStart;
            m_primed = true;
        }
        const long long end = m_fifoStart + static_cast<long long>(lengthOf(m_fifo));
        std::size_t skip = 0;
        if (blockStart > end) {
            for (auto& plane : m_fifo)
                plane.resize(plane.size() + static_cast<std::size_t>(blockStart - end), 0.0f);
        } else if (blockStart < end) {
            skip = static_cast<std::size_t>(end - blockStart);
        }
        for (int c = 0; c < channels; ++c) {
            const auto& source = planes[static_cast<std::size_t>(c)];
            auto& target = m_fifo[static_cast<std::size_t>(c)];
            if (skip < source.size())
                target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(skip), source.end());
        }
    }
    Planes out = silence(channels, static_cast<unsigned>(std::max(0LL, to - from)));
    const long long available = m_fifoStart + static_cast<long long>(lengthOf(m_fifo));
    const long long copyFrom = std::max(from, m_fifoStart);
    const long long copyTo = std::min(to, available);
    if (copyFrom < copyTo) {
        for (int c = 0; c < channels; ++c) {
            const auto& plane = m_fifo[static_cast<std::size_t>(c)];
            std::copy(plane.begin() + (copyFrom - m_fifoStart), plane.begin() + (copyTo - m_fifoStart),
                out[static_cast<std::size_t>(c)].begin() + (copyFrom - from));
        }
    }
    // What was handed out is not needed again while reading forward.
    if (copyTo > m_fifoStart) {
        const long long drop = copyTo - m_fifoStart;
        for (auto& plane : m_fifo)
            plane.erase(plane.begin(), plane.begin() + drop);
        m_fifoStart += drop;
    }
    return out;
}

} // namespace Vorlix::Proc::Samples
