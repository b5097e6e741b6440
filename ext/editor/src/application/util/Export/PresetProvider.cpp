#include "Export/PresetProvider.h"

#include <QCoreApplication>
#include <QMetaType>

#include <formatconf/DataHelper.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/LayoutRecord.h>
#include <libSettings/ExportResize.h>

#include "Media/Audio.h"
#include "Media/Video.h"
#include "Settings.h"

namespace Export {

using namespace Vorlix;
using Conf::IPreset;

QString translate(std::string const& text)
{
    return QCoreApplication::translate("editorPresets", text.c_str());
}

QString localizeTag(std::string const& tag)
{
    return translate(tag);
}

namespace {

Core::Property childOf(Core::Property const& root, char const* name)
{
    Core::Property const* child = root.FindChild(name);
    return child ? *child : Core::Property(name);
}

std::string textOf(Core::Property const& root, char const* name)
{
    Core::Property const* child = root.FindChild(name);
    return child ? child->GetString().value_or(std::string()) : std::string();
}

long long intOf(Core::Property const& root, char const* name, long long fallback)
{
    Core::Property const* child = root.FindChild(name);
    return child ? child->GetInt().value_or(fallback) : fallback;
}

Proc::SettingsResizer resizerOf(Core::Property const& stream)
{
    return Proc::IFilterResize::Property2Settings(childOf(stream, Proc::IFilterResize::CLASS_ID));
}

Core::Property resamplerOf(Core::Property const& stream)
{
    return childOf(childOf(stream, Proc::IFilterResample::CLASS_ID), Proc::IResample::CLASS_ID);
}

void adjust(Conf::IFormat& codec, char const* kind, std::string const& codecId, std::string const& container)
{
    Core::Property tree = codec.GetProperty();
    Conf::CreateDataHelper(kind, codecId)->Adjust(tree);
    Conf::CreateDataHelper(IPreset::KEY_FORMAT, container)->Adjust(tree);
    codec.SetProperty(tree);
}

} // namespace

PresetProvider::PresetProvider(QObject* parent)
    : QObject(parent)
    , m_model(new QStandardItemModel(this))
{
    qRegisterMetaType<std::string>("std::string");
    RefPtr<ClientAPI::PresetOrderer> orderer
        = ClientAPI::PresetOrderer::Create(ioPath(Settings::presetOrderFilePath()));
    m_storage = ClientAPI::PresetStorage::Create();
    m_storage->SetFilterDisabledPresets(true);
    m_storage->LoadPresets(ioPath(Settings::presetFilePath()), ioPath());
    m_storage->SetPresetOrderer(orderer);
    m_tags = m_storage->GetTags();
    orderer->Arrange(m_tags);
    for (std::string const& tag : m_tags) {
        const std::string name = orderer->GetDefaultPreset(tag);
        if (name.empty()) {
            m_rowByTag[tag] = 0;
            continue;
        }
        std::vector<ClientAPI::PresetStorage::PresetPtr> presets;
        m_storage->GetPresetsByTag(tag, presets);
        int row = 0;
        while (row < static_cast<int>(presets.size()) && presets[static_cast<std::size_t>(row)]->GetName() != name)
            ++row;
        m_rowByTag[tag] = row;
    }
}

PresetProvider::~PresetProvider() = default;

void PresetProvider::load()
{
    const std::string before = m_currentTag;
    const std::string rememberedTag = Settings::lastUsedPresetGroup();
    if (!rememberedTag.empty())
        m_currentTag = rememberedTag;
    if (m_currentTag.empty() && !m_tags.empty())
        m_currentTag = m_tags.front();
    if (m_currentTag != before)
        emit tagChanged(m_currentTag);
    fillModel();
    const std::string rememberedPreset = Settings::lastUsedPresetId();
    if (!rememberedPreset.empty())
        m_currentPresetId = rememberedPreset;
    int row = 0;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (m_model->item(i)->data(IdRole).toString().toStdString() == rememberedPreset) {
            row = i;
            break;
        }
    }
    selectPreset(row);
}

void PresetProvider::selectTag(std::string const& tag)
{
    if (tag == m_currentTag)
        return;
    m_currentTag = tag;
    emit tagChanged(tag);
    fillModel();
}

void PresetProvider::retranslate()
{
    fillModel();
}

void PresetProvider::fillModel()
{
    {
        m_filling = true;
        struct Restore
        {
            bool& flag;
            ~Restore() { flag = false; }
        } restore {m_filling};
        m_model->clear();
        std::vector<ClientAPI::PresetStorage::PresetPtr> presets;
        m_storage->GetPresetsByTag(m_currentTag, presets);
        for (auto const& preset : presets) {
            auto* item = new QStandardItem(translate(preset->GetName()));
            item->setData(QString::fromStdString(preset->GetName()), IdRole);
            item->setEditable(false);
            m_model->appendRow(item);
        }
    }
    selectPreset(m_rowByTag.value(m_currentTag, 0));
}

void PresetProvider::selectPreset(int row)
{
    if (row < 0 || m_filling || row >= m_model->rowCount())
        return;
    m_currentPresetId = m_model->item(row)->data(IdRole).toString().toStdString();
    m_rowByTag[m_currentTag] = row;
    emit presetChanged();
    emit presetChanged(row);
}

RefPtr<Conf::IPreset const> PresetProvider::preset() const
{
    if (m_currentPresetId.empty())
        return nullptr;
    return m_storage->GetPreset(m_currentPresetId);
}

void PresetProvider::setQuality(Quality quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    emit qualityChanged();
}

void PresetProvider::commit()
{
    if (m_currentPresetId.empty())
        return;
    Settings::setLastUsedPresetGroup(m_currentTag);
    Settings::setLastUsedPresetId(m_currentPresetId);
}

bool PresetProvider::hasStream(char const* type) const
{
    RefPtr<Conf::IPreset const> current = preset();
    return current && !current->GetStreamIndices(type).empty();
}

Core::Property PresetProvider::firstStream(char const* type) const
{
    RefPtr<Conf::IPreset const> current = preset();
    if (!current)
        return Core::Property();
    const std::vector<int> indices = current->GetStreamIndices(type);
    return indices.empty() ? Core::Property() : current->GetStream(indices.front());
}

std::string PresetProvider::container() const
{
    RefPtr<Conf::IPreset const> current = preset();
    return current ? textOf(current->GetContainerSettings(), Conf::IFormatFile::TAG_CONTAINER) : std::string();
}

bool PresetProvider::videoExists(Media::Video const* video) const
{
    return video && hasStream(IPreset::STREAM_TYPE_VIDEO);
}

bool PresetProvider::audioExists(Media::Audio const* audio) const
{
    return audio && hasStream(IPreset::STREAM_TYPE_AUDIO);
}

Core::Property PresetProvider::presetVideoStream() const
{
    return firstStream(IPreset::STREAM_TYPE_VIDEO);
}

Core::Property PresetProvider::presetAudioStream() const
{
    return firstStream(IPreset::STREAM_TYPE_AUDIO);
}

Conf::FrameInfo PresetProvider::frameInfo(Media::Video const* video) const
{
    return Proc::GetOutputFrameSize(resizerOf(presetVideoStream()),
        Conf::FrameInfo(static_cast<unsigned>(std::max(0, video->width)),
            static_cast<unsigned>(std::max(0, video->height)), video->aspectX, video->aspectY));
}

RefPtr<Conf::IFormatCodecVideo> PresetProvider::formatCodec(Media::Video const* video) const
{
    const Core::Property entry = presetVideoStream();
    const Core::Property codecEntry = childOf(entry, IPreset::KEY_FILTER_VIDEO_CODEC);
    const std::string codecId = textOf(codecEntry, Conf::IFormatCodec::TAG_CODEC_ID);
    const Core::Property rateEntry = childOf(entry, Proc::FrameRateEntry::CLASS_ID);
    const Core::Ratio fps = rateEntry.FindChild(Conf::IFormatCodecVideo::TAG_FPS)
        ? rateEntry.FindChild(Conf::IFormatCodecVideo::TAG_FPS)
              ->GetRatio()
              .value_or(Proc::FrameRateEntry::MARK_USE_ORIGINAL_FRAMERATE)
        : Proc::FrameRateEntry::MARK_USE_ORIGINAL_FRAMERATE;

    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    const Conf::FrameInfo frame = frameInfo(video);
    codec->InitByFrameAspect(frame.width, frame.height, frame.aspectX, frame.aspectY);
    Core::Property tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, codecId);
    codec->SetProperty(tree);
    if (fps == Proc::FrameRateEntry::MARK_USE_ORIGINAL_FRAMERATE) {
        codec->SetFrameRate(video->frameRateN, video->frameRateD);
    } else {
        tree = codec->GetProperty();
        tree.SetChild(Conf::IFormatCodecVideo::TAG_FPS, fps);
        codec->SetProperty(tree);
    }
    tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodec::TAG_BITRATE, intOf(codecEntry, Conf::IFormatCodec::TAG_BITRATE, 0));
    codec->SetProperty(tree);
    adjust(*codec, IPreset::KEY_FILTER_VIDEO_CODEC, codecId, container());
    return codec;
}

Conf::SampleInfo PresetProvider::sampleInfoPre(Media::Audio const* audio) const
{
    const Core::Property entry = presetAudioStream();
    const Core::Property resample = resamplerOf(entry);
    const int layout = Conf::FindLayoutByName(textOf(resample, Conf::IFormatCodecAudio::TAG_LAYOUT));
    const int rate = static_cast<int>(intOf(resample, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, -1));
    int format = Conf::SampleFmtRecord::Find(audio->sampleFormat).format;
    if (resample.HasChild(Conf::IFormatCodecAudio::TAG_SAMPLE_FORMAT))
        format = Conf::SampleFmtRecord::Find(textOf(resample, Conf::IFormatCodecAudio::TAG_SAMPLE_FORMAT)).format;
    const Conf::SampleInfo preset(-1, rate, layout);
    return Conf::MergeSampleInfo(preset, Conf::SampleInfo(format, audio->sampleRate, audio->channelLayout), 1);
}

RefPtr<Conf::IFormatCodecAudio> PresetProvider::formatCodec(Media::Audio const* audio) const
{
    const Core::Property entry = presetAudioStream();
    const Core::Property codecEntry = childOf(entry, IPreset::KEY_FILTER_AUDIO_CODEC);
    const std::string codecId = textOf(codecEntry, Conf::IFormatCodec::TAG_CODEC_ID);
    const Conf::SampleInfo info = sampleInfoPre(audio);
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    codec->SetChannelLayout(info.GetChannelLayout());
    Core::Property tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, static_cast<long long>(info.GetFrequency()));
    codec->SetProperty(tree);
    codec->SetSampleFormat(info.GetSampleFormat());
    tree = codec->GetProperty();
    tree.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, codecId);
    tree.SetChild(Conf::IFormatCodec::TAG_BITRATE, intOf(codecEntry, Conf::IFormatCodec::TAG_BITRATE, 0));
    codec->SetProperty(tree);
    adjust(*codec, IPreset::KEY_FILTER_AUDIO_CODEC, codecId, container());
    return codec;
}

Conf::SampleInfo PresetProvider::sampleInfo(Media::Audio const* audio) const
{
    RefPtr<Conf::IFormatCodecAudio> codec = formatCodec(audio);
    const Core::Property tree = codec->GetProperty();
    return Conf::SampleInfo(Conf::SampleFmtRecord::Find(codec->GetSampleFormat()).format,
        static_cast<int>(intOf(tree, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, -1)),
        Conf::LayoutRecord::Find(codec->GetChannelLayout()).layout);
}

Core::Ratio PresetProvider::frameRate(Media::Video const* video) const
{
    const Core::Property tree = formatCodec(video)->GetProperty();
    Core::Property const* fps = tree.FindChild(Conf::IFormatCodecVideo::TAG_FPS);
    return fps ? fps->GetRatio().value_or(Core::Ratio {}) : Core::Ratio {};
}

ClientAPI::BitrateRange PresetProvider::bitrate(Media::Video const* video) const
{
    if (!videoExists(video))
        return {};
    const long long base = Conf::GetDefaultVideoBitrate(*formatCodec(video));
    ClientAPI::BitrateRange range(base, base);
    if (m_quality == Better)
        range *= 5.0;
    else if (m_quality == Best)
        range *= 8.0;
    return range;
}

ClientAPI::BitrateRange PresetProvider::bitrate(Media::Audio const* audio) const
{
    if (!audioExists(audio))
        return {};
    const Core::Property tree = formatCodec(audio)->GetProperty();
    return ClientAPI::BitrateRange(Conf::GetMinBitrate(tree), Conf::GetMaxBitrate(tree));
}

bool PresetProvider::presetHasSAISettings() const
{
    const bool video = hasStream(IPreset::STREAM_TYPE_VIDEO);
    if (video) {
        const Proc::SettingsResizer resizer = resizerOf(presetVideoStream());
        const int fit = Proc::ResizerFit(resizer);
        if (!(Proc::ResizerMode(resizer) == 4 && fit != 2 && fit != 5))
            return true;
    }
    if (!hasStream(IPreset::STREAM_TYPE_AUDIO) || video)
        return false;
    const Core::Property resample = resamplerOf(presetAudioStream());
    return intOf(resample, Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, 0) == -1
        || textOf(resample, Conf::IFormatCodecAudio::TAG_LAYOUT) == Conf::ExportTags::TAG_CH_LAYOUT_UNKNOWN;
}

} // namespace Export
