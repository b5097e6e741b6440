#include "Util/MM/MMUtils.h"

#include <optional>

#include <corebase/Exception.h>
#include <formatconf/DataHelper.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/LayoutRecord.h>
#include <libSettings/ExportResize.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaInput.h>

namespace Vorlix::Tarnwell {

namespace {

bool isEmpty(const Core::Property& settings)
{
    return !settings.HasValue() && settings.GetName().empty() && settings.GetChildren().empty();
}

const Core::Property& childOf(const Core::Property& tree, const char* name)
{
    static const Core::Property none;
    const Core::Property* child = tree.FindChild(name);
    return child ? *child : none;
}

std::string codecIdOf(const Core::Property& codecSettings, const char* key)
{
    const Core::Property* id = codecSettings.FindChild(Conf::IFormatCodec::TAG_CODEC_ID);
    if (!id || !id->GetString())
        VORLIX_THROW(InvalidArgumentException, std::string("The preset's ") + key + " has no codec id");
    return *id->GetString();
}

long long intOf(const Core::Property& tree, const char* tag, long long fallback)
{
    return childOf(tree, tag).GetInt().value_or(fallback);
}

std::string containerOf(const PresetPtr& preset)
{
    return childOf(preset->GetContainerSettings(), Conf::IFormatFile::TAG_CONTAINER).GetString().value_or("");
}

// Layouts and sample formats are stored by name in presets, by code elsewhere.
int layoutOf(const Core::Property& value)
{
    if (const auto name = value.GetString())
        return Conf::FindLayoutByName(*name);
    return Conf::LayoutRecord::Find(static_cast<int>(value.GetInt().value_or(Conf::ChannelLayoutNone))).layout;
}

int sampleFormatOf(const Core::Property& value)
{
    if (const auto name = value.GetString())
        return Conf::SampleFmtRecord::Find(*name).format;
    return Conf::SampleFmtRecord::Find(static_cast<int>(value.GetInt().value_or(Conf::SampleFormatNone))).format;
}

void setTag(Conf::IFormat& format, const char* tag, Core::Property::Value value)
{
    Core::Property tree = format.GetProperty();
    tree.SetChild(tag, std::move(value));
    format.SetProperty(tree);
}

// The codec's own adjustments, then the container's.
void adjust(Conf::IFormat& format, const char* codecKey, const std::string& codecId, const std::string& container)
{
    Core::Property tree = format.GetProperty();
    Conf::CreateDataHelper(codecKey, codecId)->Adjust(tree);
    Conf::CreateDataHelper(Conf::IPreset::KEY_FORMAT, container)->Adjust(tree);
    format.SetProperty(tree);
}

std::string containerAudioCodec(const std::string& container, std::string codecId)
{
    const Core::Property description = Conf::CreateDataHelper(Conf::IPreset::KEY_FORMAT, container)->GetDescription();
    for (const Core::Property& stream : childOf(description, Conf::IPreset::KEY_STREAMS).GetChildren()) {
        if (const Core::Property* audio = stream.FindChild(Conf::IPreset::KEY_FILTER_AUDIO_CODEC))
            codecId = codecIdOf(*audio, Conf::IPreset::KEY_FILTER_AUDIO_CODEC);
    }
    return codecId;
}

// The preset's first stream of a type with its codec settings; nothing when the preset has none.
struct StreamEntry
{
    Core::Property settings;
    Core::Property codec;
    std::string codecId;
};

std::optional<StreamEntry> streamEntry(const PresetPtr& preset, const char* type, const char* codecKey)
{
    StreamEntry entry;
    entry.settings = GetStreamSettingsByType(type, preset);
    if (isEmpty(entry.settings))
        return std::nullopt;
    entry.codec = childOf(entry.settings, codecKey);
    entry.codecId = codecIdOf(entry.codec, codecKey);
    return entry;
}

} // namespace

RefPtr<Proc::IStreamReader> CreateStreamReader(const ioPath& path)
{
    const RefPtr<Proc::IDataInput> input = Core::DataInputFF::Create(path);
    const RefPtr<Proc::IParser> parser = Core::CoreManager::Instance().GetParserFactory()->CreateParser(input);
    const RefPtr<Proc::IDemuxer> demuxer = Proc::DemuxerQueue::Create(parser);
    return Proc::StreamReader::Create(demuxer);
}

Core::Property GetStreamSettingsByType(const std::string& type, const PresetPtr& preset)
{
    if (!preset)
        VORLIX_THROW(InvalidArgumentException, "No preset");
    const std::vector<int> indices = preset->GetStreamIndices(type);
    if (indices.empty())
        return Core::Property();
    return preset->GetStream(indices.front());
}

Conf::FrameInfo GetFrameInfo(const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecVideo>& codec)
{
    const Core::Property settings = GetStreamSettingsByType(Conf::IPreset::STREAM_TYPE_VIDEO, preset);
    if (isEmpty(settings))
        return Conf::FrameInfo(0, 0, 0, 0);
    const Core::Property tree = codec ? codec->GetProperty() : Core::Property();
    const Conf::FrameInfo source(static_cast<unsigned>(intOf(tree, Conf::IFormatCodecVideo::TAG_WIDTH, 0)),
        static_cast<unsigned>(intOf(tree, Conf::IFormatCodecVideo::TAG_HEIGHT, 0)),
        static_cast<int>(intOf(tree, Conf::IFormatCodecVideo::TAG_ASPECTX, 0)),
        static_cast<int>(intOf(tree, Conf::IFormatCodecVideo::TAG_ASPECTY, 0)));
    const Proc::SettingsResizer resizer
        = Proc::IFilterResize::Property2Settings(childOf(settings, Proc::IFilterResize::CLASS_ID));
    return Proc::GetOutputFrameSize(resizer, source);
}

Conf::SampleInfo GetSampleInfo(const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecAudio>& codec)
{
    const Core::Property settings = GetStreamSettingsByType(Conf::IPreset::STREAM_TYPE_AUDIO, preset);
    if (isEmpty(settings))
        return Conf::SampleInfo();
    const Core::Property& resample
        = childOf(childOf(settings, Proc::IFilterResample::CLASS_ID), Proc::IResample::CLASS_ID);
    const Core::Property* format = resample.FindChild(Conf::IFormatCodecAudio::TAG_SAMPLE_FORMAT);
    const int sampleFormat
        = format ? sampleFormatOf(*format) : (codec ? codec->GetSampleFormat() : Conf::SampleFormatNone);
    const Conf::SampleInfo wanted(sampleFormat,
        static_cast<int>(intOf(resample, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, -1)),
        layoutOf(childOf(resample, Conf::IFormatCodecAudio::TAG_LAYOUT)));
    const Core::Property tree = codec ? codec->GetProperty() : Core::Property();
    const Conf::SampleInfo source(sampleFormat,
        static_cast<int>(intOf(tree, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, -1)),
        codec ? codec->GetChannelLayout() : Conf::ChannelLayoutNone);
    return Conf::MergeSampleInfo(wanted, source, 1);
}

RefPtr<Conf::IFormatCodecVideo> CorrectFormatCodec(
    const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecVideo>& codec)
{
    const std::optional<StreamEntry> entry
        = streamEntry(preset, Conf::IPreset::STREAM_TYPE_VIDEO, Conf::IPreset::KEY_FILTER_VIDEO_CODEC);
    if (!entry)
        return nullptr;
    const std::string& codecId = entry->codecId;
    const Conf::FrameInfo frame = GetFrameInfo(preset, codec);
    if (frame == Conf::FrameInfo(0, 0, 0, 0))
        return nullptr;

    RefPtr<Conf::IFormatCodecVideo> result = Conf::IFormatCodecVideo::Create();
    result->InitByFrameAspect(frame.width, frame.height, frame.aspectX, frame.aspectY);
    setTag(*result, Conf::IFormatCodec::TAG_CODEC_ID, codecId);
    if (const Core::Property* bitrate = entry->codec.FindChild(Conf::IFormatCodec::TAG_BITRATE))
        setTag(*result, Conf::IFormatCodec::TAG_BITRATE, bitrate->GetValue());
    const Core::Property& rate = childOf(entry->settings, Proc::FrameRateEntry::CLASS_ID);
    if (const Core::Property* fps = rate.FindChild(Conf::IFormatCodecVideo::TAG_FPS)) {
        if (const auto ratio = fps->GetRatio())
            result->SetFrameRate(ratio->num, ratio->den);
    }
    adjust(*result, Conf::IPreset::KEY_FILTER_VIDEO_CODEC, codecId, containerOf(preset));
    return result;
}

RefPtr<Conf::IFormatCodecAudio> CorrectFormatCodec(
    const PresetPtr& preset, const RefPtr<const Conf::IFormatCodecAudio>& codec)
{
    const std::optional<StreamEntry> entry
        = streamEntry(preset, Conf::IPreset::STREAM_TYPE_AUDIO, Conf::IPreset::KEY_FILTER_AUDIO_CODEC);
    if (!entry)
        return nullptr;
    std::string codecId = entry->codecId;
    const std::string container = containerOf(preset);
    if (codecId == Conf::IFormatCodec::CODEC_ID_AUTO) {
        // GetProperty returns a copy: the found child lives only as long as it.
        const Core::Property properties = codec ? codec->GetProperty() : Core::Property();
        const Core::Property* own = codec ? properties.FindChild(Conf::IFormatCodec::TAG_CODEC_ID) : nullptr;
        if (own && own->GetString())
            codecId = *own->GetString();
        else
            codecId = containerAudioCodec(container, codecId);
    }
    const Conf::SampleInfo info = GetSampleInfo(preset, codec);
    if (info == Conf::SampleInfo())
        return nullptr;

    RefPtr<Conf::IFormatCodecAudio> result = Conf::IFormatCodecAudio::Create();
    result->SetChannelLayout(info.GetChannelLayout());
    setTag(*result, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, static_cast<long long>(info.GetFrequency()));
    result->SetSampleFormat(info.GetSampleFormat());
    setTag(*result, Conf::IFormatCodec::TAG_CODEC_ID, codecId);
    // Lossless presets carry no bitrate.
    if (const Core::Property* bitrate = entry->codec.FindChild(Conf::IFormatCodec::TAG_BITRATE))
        setTag(*result, Conf::IFormatCodec::TAG_BITRATE, bitrate->GetValue());
    adjust(*result, Conf::IPreset::KEY_FILTER_AUDIO_CODEC, codecId, container);
    return result;
}

RefPtr<Proc::IEncodedStream> CreateEncoder(const RefPtr<Proc::IStreamVideo>& stream, const Core::Property& settings)
{
    return Core::GetEncoderFactory()->CreateEncoderVideo(stream, settings);
}

RefPtr<Proc::IEncodedStream> CreateEncoder(const RefPtr<Proc::IStreamAudio>& stream, const Core::Property& settings)
{
    return Core::GetEncoderFactory()->CreateEncoderAudio(stream, settings);
}

} // namespace Vorlix::Tarnwell
