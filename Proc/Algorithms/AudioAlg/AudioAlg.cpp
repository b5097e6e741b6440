#include "AudioAlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <corebase/Exception.h>

namespace Vorlix::Proc {

namespace {

bool supported(int format)
{
    return format >= Conf::SampleFormatU8Planar && format <= Conf::SampleFormatDoublePlanar;
}

std::size_t sampleSize(int format)
{
    return static_cast<std::size_t>(Conf::SampleInfo::BitsOfFormat(format) / 8);
}

// Samples of the whole run of a buffer.
std::size_t elements(const AudioRef& audio, int format)
{
    return static_cast<std::size_t>(audio.planeBytes) * static_cast<std::size_t>(audio.planes()) / sampleSize(format);
}

void requireLength(const AudioRef& input, int format, std::size_t count)
{
    if (elements(input, format) < count)
        VORLIX_THROW(InvalidArgumentException, "Audio input shorter than the output");
}

// 8 fractional bits, truncated toward zero.
long long fixedWeight(double weight)
{
    return static_cast<long long>(weight * 256.0 + 0.5);
}

template <class T> T* samplesOf(const AudioRef& audio)
{
    return reinterpret_cast<T*>(audio.data);
}

template <class T> T clampTo(long long value)
{
    return static_cast<T>(std::clamp<long long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

} // namespace

int AudioRef::planes() const
{
    if (info.GetChannels() <= 0)
        return 1;
    return info.IsPlanar() ? info.GetChannels() : 1;
}

void MixAudio(const AudioRef& output, const std::vector<Audio2Mix>& inputs)
{
    if (inputs.empty())
        return;
    const int format = inputs.front().audio.format();
    if (!supported(format))
        VORLIX_THROW(Exception, "MixAudio doesn't support this sample format");
    const std::size_t count = elements(output, format);
    for (const Audio2Mix& input : inputs)
        requireLength(input.audio, format, count);

    switch (format) {
    case Conf::SampleFormatU8Planar: {
        std::vector<std::int16_t> weights;
        for (const Audio2Mix& input : inputs)
            weights.push_back(static_cast<std::int16_t>(fixedWeight(input.weight)));
        std::uint8_t* out = samplesOf<std::uint8_t>(output);
        for (std::size_t i = 0; i < count; ++i) {
            std::int16_t sum = 128;
            for (std::size_t k = 0; k < inputs.size(); ++k) {
                const int centred = static_cast<int>(samplesOf<std::uint8_t>(inputs[k].audio)[i]) - 128;
                sum = static_cast<std::int16_t>(sum + static_cast<std::int16_t>((centred * weights[k] + 128) >> 8));
            }
            out[i] = static_cast<std::uint8_t>(std::clamp<int>(sum, 0, 255));
        }
        break;
    }
    case Conf::SampleFormatS16Planar: {
        std::vector<std::int32_t> weights;
        for (const Audio2Mix& input : inputs)
            weights.push_back(static_cast<std::int32_t>(fixedWeight(input.weight)));
        std::int16_t* out = samplesOf<std::int16_t>(output);
        for (std::size_t i = 0; i < count; ++i) {
            std::int32_t sum = 0;
            for (std::size_t k = 0; k < inputs.size(); ++k)
                sum += (samplesOf<std::int16_t>(inputs[k].audio)[i] * weights[k] + 128) >> 8;
            out[i] = clampTo<std::int16_t>(sum);
        }
        break;
    }
    case Conf::SampleFormatS32Planar: {
        std::vector<long long> weights;
        for (const Audio2Mix& input : inputs)
            weights.push_back(fixedWeight(input.weight));
        std::int32_t* out = samplesOf<std::int32_t>(output);
        for (std::size_t i = 0; i < count; ++i) {
            long long sum = 0;
            for (std::size_t k = 0; k < inputs.size(); ++k)
                sum += (static_cast<long long>(samplesOf<std::int32_t>(inputs[k].audio)[i]) * weights[k] + 128) >> 8;
            out[i] = clampTo<std::int32_t>(sum);
        }
        break;
    }
    case Conf::SampleFormatFloatPlanar: {
        float* out = samplesOf<float>(output);
        for (std::size_t i = 0; i < count; ++i) {
            double sum = 0;
            for (const Audio2Mix& input : inputs)
                sum += samplesOf<float>(input.audio)[i] * input.weight;
            out[i] = std::clamp(static_cast<float>(sum), -1.0f, 1.0f);
        }
        break;
    }
    case Conf::SampleFormatDoublePlanar: {
        double* out = samplesOf<double>(output);
        for (std::size_t i = 0; i < count; ++i) {
            double sum = 0;
            for (const Audio2Mix& input : inputs)
                sum += samplesOf<double>(input.audio)[i] * input.weight;
            out[i] = std::clamp(sum, -1.0, 1.0);
        }
        break;
    }
    default:
        break;
    }
}

void VolumizeAudio(const AudioRef& output, const AudioRef& input, double gain)
{
    const int format = input.format();
    if (!supported(format))
        VORLIX_THROW(Exception, "VolumizeAudio doesn't support this sample format");
    const std::size_t count = elements(output, format);
    requireLength(input, format, count);
    const long long weight = fixedWeight(gain);

    switch (format) {
    case Conf::SampleFormatU8Planar: {
        const auto w = static_cast<std::int16_t>(weight);
        const std::uint8_t* in = samplesOf<std::uint8_t>(input);
        std::uint8_t* out = samplesOf<std::uint8_t>(output);
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<std::int16_t>((((static_cast<int>(in[i]) - 128) * w + 128) >> 8) + 128);
            out[i] = static_cast<std::uint8_t>(std::clamp<int>(value, 0, 255));
        }
        break;
    }
    case Conf::SampleFormatS16Planar: {
        const auto w = static_cast<std::int32_t>(weight);
        const std::int16_t* in = samplesOf<std::int16_t>(input);
        std::int16_t* out = samplesOf<std::int16_t>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = clampTo<std::int16_t>((in[i] * w + 128) >> 8);
        break;
    }
    case Conf::SampleFormatS32Planar: {
        const std::int32_t* in = samplesOf<std::int32_t>(input);
        std::int32_t* out = samplesOf<std::int32_t>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = clampTo<std::int32_t>((static_cast<long long>(in[i]) * weight + 128) >> 8);
        break;
    }
    case Conf::SampleFormatFloatPlanar: {
        const float* in = samplesOf<float>(input);
        float* out = samplesOf<float>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::clamp(static_cast<float>(in[i] * gain), -1.0f, 1.0f);
        break;
    }
    case Conf::SampleFormatDoublePlanar: {
        const double* in = samplesOf<double>(input);
        double* out = samplesOf<double>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::clamp(in[i] * gain, -1.0, 1.0);
        break;
    }
    default:
        break;
    }
}

void ClipAudio(const AudioRef& output, const AudioRef& input)
{
    const int format = input.format();
    if (!supported(format))
        VORLIX_THROW(Exception, "ClipAudio doesn't support this sample format");
    const std::size_t count = elements(output, format);
    requireLength(input, format, count);

    switch (format) {
    case Conf::SampleFormatFloatPlanar: {
        const float* in = samplesOf<float>(input);
        float* out = samplesOf<float>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::max(std::min(in[i], 1.0f), -1.0f);
        break;
    }
    case Conf::SampleFormatDoublePlanar: {
        const double* in = samplesOf<double>(input);
        double* out = samplesOf<double>(output);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = std::max(std::min(in[i], 1.0), -1.0);
        break;
    }
    default:
        if (output.data != input.data)
            std::memmove(output.data, input.data, count * sampleSize(format));
        break;
    }
}

AudioLevelInfo EstimateLevel(const AudioRef& audio)
{
    const int format = audio.format();
    if (!supported(format))
        VORLIX_THROW(Exception, "EstimateLevel doesn't support this sample format");
    const int planes = audio.planes();
    // Never read past a plane, whatever the sample count says.
    const int samples = static_cast<int>(
        std::min<long long>(std::max(0, audio.samples), static_cast<long long>(audio.planeBytes / sampleSize(format))));
    const long long total = static_cast<long long>(planes) * samples;
    if (planes == 0 || total < 1)
        return {0.0, 0.0};

    double peak = 0.0;
    double squares = 0.0;
    auto add = [&](double value) {
        peak = std::max(peak, value);
        squares += value * value;
    };
    for (int plane = 0; plane < planes; ++plane) {
        const std::uint8_t* base = audio.data + static_cast<std::size_t>(plane) * audio.planeBytes;
        for (int i = 0; i < samples; ++i) {
            switch (format) {
            case Conf::SampleFormatU8Planar:
                add((static_cast<int>(base[i]) - 128) / 128.0);
                break;
            case Conf::SampleFormatS16Planar:
                add(reinterpret_cast<const std::int16_t*>(base)[i] / 32767.0);
                break;
            case Conf::SampleFormatS32Planar:
                add(reinterpret_cast<const std::int32_t*>(base)[i] / 2147483647.0);
                break;
            case Conf::SampleFormatFloatPlanar:
                add(reinterpret_cast<const float*>(base)[i]);
                break;
            default:
                add(reinterpret_cast<const double*>(base)[i]);
                break;
            }
        }
    }
    return {peak, std::sqrt(squares / static_cast<double>(total))};
}

} // namespace Vorlix::Proc
