#pragma once

#include <formatconf/IFormatCodec.h>
#include <formatconf/SampleInfo.h>

namespace Vorlix::Conf {

class IFormatCodecAudio : public virtual IFormatCodec
{
public:
    // The name of an audio description's tree.
    static constexpr const char* TAG_FORMAT_CODEC_AUDIO = "audio";
    static constexpr const char* TAG_SAMPLE_RATE = "sample_rate";
    // Samples per channel in one coded frame; 0 where the codec's frames vary.
    static constexpr const char* TAG_FRAME_SIZE = "frame_size";
    static constexpr const char* TAG_SAMPLE_FORMAT = "sample_format";
    static constexpr const char* TAG_LAYOUT = "layout";

    static constexpr const char* CODEC_ID_AAC = "aac";
    static constexpr const char* CODEC_ID_MP3 = "mp3";
    static constexpr const char* CODEC_ID_PCM_S16LE = "pcm_s16le";

    static RefPtr<IFormatCodecAudio> Create();

    // Built from the sample format, sample rate and layout tags; unset parts read as in SampleInfo().
    virtual SampleInfo GetSampleInfo() const = 0;
    virtual void SetSampleInfo(const SampleInfo& info) = 0;
    virtual void SetChannelLayout(int channelLayout) = 0;
    virtual int GetChannelLayout() const = 0;
    virtual void SetSampleFormat(int sampleFormat) = 0;
    virtual int GetSampleFormat() const = 0;
    virtual RefPtr<IFormatCodecAudio> Clone() const = 0;

protected:
    ~IFormatCodecAudio() override = default;
};

} // namespace Vorlix::Conf
