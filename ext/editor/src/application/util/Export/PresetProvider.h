#pragma once

#include <string>
#include <vector>

#include <QMap>
#include <QObject>
#include <QStandardItemModel>

#include <formatconf/FrameInfo.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IPreset.h>
#include <formatconf/SampleInfo.h>
#include <mediaclient/PresetStorage.h>

#include "Export/Quality.h"

namespace Media {
class Video;
class Audio;
} // namespace Media

namespace Export {

// The export dialog's window onto the preset library: presets grouped by tag, the presets of the
// current tag as item model rows, the current preset and quality, and what the export derives from
// the current preset. The stream queries need a current preset with a stream of the kind asked for.
class PresetProvider : public QObject
{
    Q_OBJECT
public:
    // Role of a row's preset identifier (the untranslated name).
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit PresetProvider(QObject* parent = nullptr);
    ~PresetProvider() override;

    void load();
    void selectTag(std::string const& tag);
    void retranslate();
    void commit();

    Vorlix::RefPtr<Vorlix::Conf::IPreset const> preset() const;
    void setQuality(Quality quality);
    Quality quality() const { return m_quality; }

    std::vector<std::string> const& tags() const { return m_tags; }
    std::string const& currentTag() const { return m_currentTag; }
    std::string const& currentPresetId() const { return m_currentPresetId; }
    QStandardItemModel* model() const { return m_model; }
    Vorlix::RefPtr<Vorlix::ClientAPI::PresetStorage> storage() const { return m_storage; }

    bool videoExists(Media::Video const* video) const;
    bool audioExists(Media::Audio const* audio) const;
    Vorlix::Core::Property presetVideoStream() const;
    Vorlix::Core::Property presetAudioStream() const;
    Vorlix::Conf::FrameInfo frameInfo(Media::Video const* video) const;
    Vorlix::Core::Ratio frameRate(Media::Video const* video) const;
    Vorlix::Conf::SampleInfo sampleInfoPre(Media::Audio const* audio) const;
    Vorlix::Conf::SampleInfo sampleInfo(Media::Audio const* audio) const;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecVideo> formatCodec(Media::Video const* video) const;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecAudio> formatCodec(Media::Audio const* audio) const;
    Vorlix::ClientAPI::BitrateRange bitrate(Media::Video const* video) const;
    Vorlix::ClientAPI::BitrateRange bitrate(Media::Audio const* audio) const;
    bool presetHasSAISettings() const;

public slots:
    void selectPreset(int row);

signals:
    void tagChanged(std::string tag);
    void presetChanged();
    void presetChanged(int row);
    void qualityChanged();

private:
    void fillModel();
    bool hasStream(char const* type) const;
    Vorlix::Core::Property firstStream(char const* type) const;
    std::string container() const;

    QStandardItemModel* m_model;
    bool m_filling = false;
    Vorlix::RefPtr<Vorlix::ClientAPI::PresetStorage> m_storage;
    std::vector<std::string> m_tags;
    std::string m_currentPresetId;
    std::string m_currentTag;
    QMap<std::string, int> m_rowByTag;
    Quality m_quality = Good;
};

} // namespace Export
