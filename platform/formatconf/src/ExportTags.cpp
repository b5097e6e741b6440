#include "formatconf/ExportTags.h"

#include <algorithm>
#include <cmath>

#include "formatconf/IFormatCodecAudio.h"
#include "formatconf/LayoutRecord.h"

namespace Vorlix::Conf {

namespace {

std::string textOf(const Core::Property& root, const char* tag)
{
    const Core::Property* child = root.FindChild(tag);
    return child ? child->GetString().value_or(std::string()) : std::string();
}

long long intOf(const Core::Property& root, const char* tag, long long fallback)
{
    const Core::Property* child = root.FindChild(tag);
    return child ? child->GetInt().value_or(fallback) : fallback;
}

} // namespace

std::string AcceleratorImplName(AcceleratorType type)
{
    switch (type) {
    case 0:
        return ImplNames::NVENC;
    case 1:
        return ImplNames::CUDA;
    case 2:
        return ImplNames::INTEL_HW;
    case 3:
        return ImplNames::INTEL_SW;
    default:
        return {};
    }
}

void GetAcceleratedEncoderCodecs(AcceleratorType, std::vector<std::string>& codecs)
{
    codecs.clear();
}

void GetAcceleratedDecoderCodecs(AcceleratorType, std::vector<std::string>& codecs)
{
    codecs.clear();
}

std::string GetAcceleratedEncoder(AcceleratorType type, const std::string&)
{
    return AcceleratorImplName(type);
}

std::string GetAcceleratedDecoder(AcceleratorType type, const std::string&)
{
    return AcceleratorImplName(type);
}

namespace {
const SampleFmtRecord kSampleFormats[] = {
    {SampleFormatU8, "u8"},
    {SampleFormatS16, "s16"},
    {SampleFormatS32, "s32"},
    {SampleFormatFloat, "flt"},
    {SampleFormatDouble, "dbl"},
    {SampleFormatU8Planar, "u8p"},
    {SampleFormatS16Planar, "s16p"},
    {SampleFormatS32Planar, "s32p"},
    {SampleFormatFloatPlanar, "fltp"},
    {SampleFormatDoublePlanar, "dblp"},
};
const SampleFmtRecord kNoSampleFormat = {SampleFormatNone, "none"};
} // namespace

const SampleFmtRecord& SampleFmtRecord::Find(int format)
{
    for (const SampleFmtRecord& record : kSampleFormats) {
        if (record.format == format)
            return record;
    }
    return kNoSampleFormat;
}

const SampleFmtRecord& SampleFmtRecord::Find(const std::string& name)
{
    for (const SampleFmtRecord& record : kSampleFormats) {
        if (name == record.name)
            return record;
    }
    return kNoSampleFormat;
}

int FindLayoutByName(const std::string& name)
{
    for (int code : {ChannelLayoutMono, ChannelLayoutStereo, ChannelLayout2_1, ChannelLayoutQuad, ChannelLayout5_1}) {
        if (name == LayoutRecord::Find(code).name)
            return code;
    }
    return ChannelLayoutNone;
}

SampleInfo MergeSampleInfo(const SampleInfo& info, const SampleInfo& other, int)
{
    return SampleInfo(info.GetSampleFormat() != SampleFormatNone ? info.GetSampleFormat() : other.GetSampleFormat(),
        info.GetFrequency() > 0 ? info.GetFrequency() : other.GetFrequency(),
        info.GetChannelLayout() != ChannelLayoutNone ? info.GetChannelLayout() : other.GetChannelLayout());
}

long long GetDefaultVideoBitrate(const IFormatCodecVideo& codec)
{
    const FrameInfo frame = codec.GetFrameInfo();
    const double fps = codec.GetFrameRate();
    if (frame.width == 0 || frame.height == 0 || fps <= 0.0)
        return 0;
    const Core::Property tree = codec.GetProperty();
    const std::string id = textOf(tree, IFormatCodec::TAG_CODEC_ID);
    double factor = 1.0;
    if (id == "hevc")
        factor = 0.6;
    else if (id == "vp9")
        factor = 0.7;
    else if (id == "vp8")
        factor = 1.2;
    else if (id == "mpeg2video" || id == "mpeg4" || id == "wmv2")
        factor = 2.0;
    else if (id == "prores")
        factor = 20.0;
    const double bits = static_cast<double>(frame.width) * frame.height * fps * 0.02 * factor;
    return static_cast<long long>(std::llround(bits));
}

namespace {
long long pcmBitrate(const Core::Property& audioCodec)
{
    const long long rate = intOf(audioCodec, IFormatCodecAudio::TAG_SAMPLE_RATE, 0);
    const int channels
        = LayoutRecord::Find(static_cast<int>(intOf(audioCodec, IFormatCodecAudio::TAG_LAYOUT, 0))).channels;
    return std::max(0LL, rate) * channels * 16;
}
} // namespace

long long GetMinBitrate(const Core::Property& audioCodec)
{
    const std::string id = textOf(audioCodec, IFormatCodec::TAG_CODEC_ID);
    if (id.rfind("pcm_", 0) == 0)
        return pcmBitrate(audioCodec);
    if (id == "flac")
        return pcmBitrate(audioCodec) * 4 / 10;
    return intOf(audioCodec, IFormatCodec::TAG_BITRATE, 0);
}

long long GetMaxBitrate(const Core::Property& audioCodec)
{
    const std::string id = textOf(audioCodec, IFormatCodec::TAG_CODEC_ID);
    if (id.rfind("pcm_", 0) == 0)
        return pcmBitrate(audioCodec);
    if (id == "flac")
        return pcmBitrate(audioCodec) * 7 / 10;
    return intOf(audioCodec, IFormatCodec::TAG_BITRATE, 0);
}

} // namespace Vorlix::Conf
