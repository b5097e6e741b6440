#include "formatconf/SampleInfo.h"

namespace Vorlix::Conf {

SampleInfo::SampleInfo(int sampleFormat, int frequency, int channelLayout)
{
    Init(sampleFormat, frequency, channelLayout);
}

void SampleInfo::Init(int sampleFormat, int frequency, int channelLayout)
{
    m_sampleFormat = sampleFormat;
    m_frequency = frequency;
    m_channelLayout = channelLayout;
}

int SampleInfo::ChannelsOfLayout(int channelLayout)
{
    switch (channelLayout) {
    case ChannelLayoutMono:
        return 1;
    case ChannelLayoutStereo:
        return 2;
    case ChannelLayout2_1:
        return 3;
    case ChannelLayoutQuad:
        return 4;
    case ChannelLayout5_1:
        return 6;
    default:
        return 0;
    }
}

int SampleInfo::BitsOfFormat(int sampleFormat)
{
    switch (sampleFormat) {
    case SampleFormatU8:
    case SampleFormatU8Planar:
        return 8;
    case SampleFormatS16:
    case SampleFormatS16Planar:
        return 16;
    case SampleFormatS32:
    case SampleFormatS32Planar:
    case SampleFormatFloat:
    case SampleFormatFloatPlanar:
        return 32;
    case SampleFormatDouble:
    case SampleFormatDoublePlanar:
        return 64;
    default:
        return 0;
    }
}

int SampleInfo::GetChannels() const
{
    return ChannelsOfLayout(m_channelLayout);
}

int SampleInfo::GetBitsPerSample() const
{
    return BitsOfFormat(m_sampleFormat);
}

bool SampleInfo::IsPlanar() const
{
    return m_sampleFormat >= SampleFormatU8Planar && m_sampleFormat <= SampleFormatDoublePlanar;
}

bool SampleInfo::IsValid() const
{
    return GetBitsPerSample() > 0 && m_frequency > 0 && GetChannels() > 0;
}

bool SampleInfo::operator==(const SampleInfo& other) const
{
    return m_sampleFormat == other.m_sampleFormat && m_frequency == other.m_frequency
        && m_channelLayout == other.m_channelLayout;
}

} // namespace Vorlix::Conf
