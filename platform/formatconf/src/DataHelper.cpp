#include "formatconf/DataHelper.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "formatconf/IFormatCodecAudio.h"
#include "formatconf/IFormatCodecVideo.h"
#include "formatconf/IPreset.h"

namespace Vorlix::Conf {

namespace {

class Unchanged final : public IDataHelper
{
public:
    void Adjust(Core::Property&) const override { }
};

// Encoders of subsampled pictures take even sizes only.
class EvenPicture final : public IDataHelper
{
public:
    void Adjust(Core::Property& codec) const override
    {
        for (const char* tag : {IFormatCodecVideo::TAG_WIDTH, IFormatCodecVideo::TAG_HEIGHT}) {
            if (Core::Property* size = codec.FindChild(tag))
                size->SetValue(std::max(2LL, size->GetInt().value_or(0) & ~1LL));
        }
    }
};

// Encoders with a fixed list of sample rates get the nearest one.
class SampleRates final : public IDataHelper
{
public:
    explicit SampleRates(std::initializer_list<long long> rates)
        : m_rates(rates)
    { }
    void Adjust(Core::Property& codec) const override
    {
        Core::Property* rate = codec.FindChild(IFormatCodecAudio::TAG_SAMPLE_RATE);
        if (!rate || rate->GetInt().value_or(-1) <= 0)
            return;
        const long long wanted = *rate->GetInt();
        long long best = m_rates.front();
        for (long long candidate : m_rates) {
            if (std::llabs(candidate - wanted) < std::llabs(best - wanted))
                best = candidate;
        }
        rate->SetValue(best);
    }

private:
    std::vector<long long> m_rates;
};

// The codecs a container's files get when a preset leaves them open.
class ContainerDefaults final : public IDataHelper
{
public:
    ContainerDefaults(const char* video, const char* audio)
        : m_video(video)
        , m_audio(audio)
    { }
    void Adjust(Core::Property&) const override { }
    Core::Property GetDescription() const override
    {
        Core::Property description(IPreset::KEY_FORMAT);
        Core::Property& streams = description[IPreset::KEY_STREAMS];
        int index = 0;
        const auto add = [&](const char* type, const char* key, const char* codec) {
            if (!codec)
                return;
            Core::Property& stream = streams[std::to_string(index++)];
            stream.SetChild(IPreset::KEY_TYPE_ID, std::string(type));
            stream[key].SetChild(IFormatCodec::TAG_CODEC_ID, std::string(codec));
        };
        add(IPreset::STREAM_TYPE_VIDEO, IPreset::KEY_FILTER_VIDEO_CODEC, m_video);
        add(IPreset::STREAM_TYPE_AUDIO, IPreset::KEY_FILTER_AUDIO_CODEC, m_audio);
        return description;
    }

private:
    const char* m_video;
    const char* m_audio;
};

struct ContainerCodecs
{
    const char* container;
    const char* video;
    const char* audio;
};

// The containers of the shipped presets, of recordings and of still pictures.
constexpr ContainerCodecs kContainerCodecs[] = {
    {"mp4", "h264", "aac"},
    {"mov", "h264", "aac"},
    {"ipod", "h264", "aac"},
    {"matroska", "h264", "aac"},
    {"webm", "vp9", "opus"},
    {"avi", "mpeg4", "mp3"},
    {"mp3", nullptr, "mp3"},
    {"wav", nullptr, "pcm_s16le"},
    {"gif", "gif", nullptr},
    {"png", "png", nullptr},
};

} // namespace

std::unique_ptr<IDataHelper> CreateDataHelper(const std::string& kind, const std::string& name)
{
    if (kind == IPreset::KEY_FILTER_VIDEO_CODEC && name != "prores" && name != "gif")
        return std::make_unique<EvenPicture>();
    if (kind == IPreset::KEY_FILTER_AUDIO_CODEC) {
        if (name == "opus")
            return std::make_unique<SampleRates>(std::initializer_list<long long> {48000, 24000, 16000, 12000, 8000});
        if (name == "mp3")
            return std::make_unique<SampleRates>(
                std::initializer_list<long long> {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000});
    }
    if (kind == IPreset::KEY_FORMAT) {
        for (const ContainerCodecs& entry : kContainerCodecs) {
            if (name == entry.container)
                return std::make_unique<ContainerDefaults>(entry.video, entry.audio);
        }
    }
    return std::make_unique<Unchanged>();
}

} // namespace Vorlix::Conf
