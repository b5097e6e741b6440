#pragma once

namespace Vorlix::Conf {

// Sample format codes (numbered as the decoders number them).
enum SampleFormat : int {
    SampleFormatNone = -1,
    SampleFormatU8 = 0,
    SampleFormatS16 = 1,
    SampleFormatS32 = 2,
    SampleFormatFloat = 3,
    SampleFormatDouble = 4,
    SampleFormatU8Planar = 5,
    SampleFormatS16Planar = 6,
    SampleFormatS32Planar = 7,
    SampleFormatFloatPlanar = 8,
    SampleFormatDoublePlanar = 9,
};

// Channel layout codes.
enum ChannelLayout : int {
    ChannelLayoutNone = 0,
    ChannelLayoutMono = 1,
    ChannelLayoutStereo = 2,
    ChannelLayout2_1 = 3,
    ChannelLayoutQuad = 4,
    ChannelLayout5_1 = 12,
};

// Description of audio samples: format, sampling frequency and channel layout.
class SampleInfo
{
public:
    // Unset: format -1, frequency -1, layout 0.
    SampleInfo() = default;
    SampleInfo(int sampleFormat, int frequency, int channelLayout);

    void Init(int sampleFormat, int frequency, int channelLayout);

    int GetSampleFormat() const { return m_sampleFormat; }
    int GetFrequency() const { return m_frequency; }
    int GetChannelLayout() const { return m_channelLayout; }

    // 0 for an unknown layout.
    int GetChannels() const;
    // 0 for an unknown format.
    int GetBitsPerSample() const;
    int GetBytesPerSample() const { return GetBitsPerSample() / 8; }
    bool IsPlanar() const;
    // Format, frequency and layout all known.
    bool IsValid() const;

    bool operator==(const SampleInfo& other) const;
    bool operator!=(const SampleInfo& other) const { return !(*this == other); }

    static int ChannelsOfLayout(int channelLayout);
    static int BitsOfFormat(int sampleFormat);

private:
    int m_sampleFormat = SampleFormatNone;
    int m_frequency = -1;
    int m_channelLayout = ChannelLayoutNone;
};

} // namespace Vorlix::Conf
