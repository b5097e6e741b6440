#include "ClipSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <framealloc/DataAudioFF.h>

namespace Vorlix::Proc::ClipSamples {

namespace {

struct Place
{
    int plane;
    std::size_t offset;
    int format; // the packed code
};

Place placeOf(const Conf::SampleInfo& info, int channel, unsigned index)
{
    const int bytes = info.GetBytesPerSample();
    if (info.IsPlanar())
        return {channel, static_cast<std::size_t>(index) * bytes, info.GetSampleFormat() - 5};
    return {0, (static_cast<std::size_t>(index) * info.GetChannels() + channel) * bytes, info.GetSampleFormat()};
}

template <class T> T load(const std::uint8_t* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <class T> void store(std::uint8_t* data, T value)
{
    std::memcpy(data, &value, sizeof value);
}

template <class T> T clampRound(double value, double low, double high)
{
    return static_cast<T>(std::lround(std::clamp(value, low, high)));
}

} // namespace

double get(const IDataAudio& block, int channel, unsigned index)
{
    const Place place = placeOf(block.GetSampleInfo(), channel, index);
    const std::uint8_t* data = block.GetPlaneData(place.plane);
    if (!data)
        return 0.0;
    data += place.offset;
    switch (place.format) {
    case Conf::SampleFormatU8:
        return (static_cast<int>(*data) - 128) / 128.0;
    case Conf::SampleFormatS16:
        return load<std::int16_t>(data) / 32768.0;
    case Conf::SampleFormatS32:
        return load<std::int32_t>(data) / 2147483648.0;
    case Conf::SampleFormatFloat:
        return load<float>(data);
    case Conf::SampleFormatDouble:
        return load<double>(data);
    default:
        return 0.0;
    }
}

void set(IDataAudio& block, int channel, unsigned index, double value)
{
    const Place place = placeOf(block.GetSampleInfo(), channel, index);
    std::uint8_t* data = block.GetPlaneData(place.plane);
    if (!data)
        return;
    data += place.offset;
    switch (place.format) {
    case Conf::SampleFormatU8:
        *data = clampRound<std::uint8_t>(value * 128.0 + 128.0, 0, 255);
        break;
    case Conf::SampleFormatS16:
        store(data, clampRound<std::int16_t>(value * 32768.0, -32768, 32767));
        break;
    case Conf::SampleFormatS32:
        store(
            data, static_cast<std::int32_t>(std::clamp(std::round(value * 2147483648.0), -2147483648.0, 2147483647.0)));
        break;
    case Conf::SampleFormatFloat:
        store(data, static_cast<float>(value));
        break;
    case Conf::SampleFormatDouble:
        store(data, value);
        break;
    default:
        break;
    }
}

RefPtr<IDataAudio> copyRange(const IDataAudio& block, unsigned first, unsigned count)
{
    const Conf::SampleInfo info = block.GetSampleInfo();
    RefPtr<IDataAudio> part = DataAudioFF::CreateBySampleCount(info, count);
    const std::size_t unit
        = static_cast<std::size_t>(info.GetBytesPerSample()) * (info.IsPlanar() ? 1 : info.GetChannels());
    for (int plane = 0; plane < part->GetPlaneCount(); ++plane) {
        if (count)
            std::memcpy(part->GetPlaneData(plane), block.GetPlaneData(plane) + first * unit, count * unit);
    }
    part->SetTimeStamp(block.GetTimeStamp() + timeOfSample(first, info.GetFrequency()));
    part->SetDuration(timeOfSample(count, info.GetFrequency()));
    return part;
}

long long samplesAt(long long time, int rate)
{
    return static_cast<long long>(static_cast<__int128>(time) * rate / 1000000);
}

long long timeOfSample(long long sample, int rate)
{
    return static_cast<long long>(static_cast<__int128>(sample) * 1000000 / rate);
}

} // namespace Vorlix::Proc::ClipSamples
