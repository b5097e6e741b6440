#pragma once

#include "Media/FileParser.h"
#include "Types/String.h"

#include <TWIntegration/FormatFile.h>

#include <utility>
#include <vector>

namespace Vorlix::Core {
class CoreManager;
}
namespace Vorlix::Proc {
class IStreamRaw;
class IStreamReader;
} // namespace Vorlix::Proc

namespace Core {

// Opens a media file through the processing service: picks and orders its streams, fills a track
// record and builds a decoded stream per usable stream, and reads the capture metadata.
class FileParserImpl : public Media::FileParser
{
public:
    FileParserImpl(Types::String const& path, Vorlix::Core::CoreManager& coreManager);
    ~FileParserImpl() override;

    void execute() override;

    long long fileSize() const override { return m_size; }
    long long fileLength() const override { return m_length; }
    std::string const& fileFormat() const override { return m_format; }
    QList<Media::File::Track::Video> const& videoTracks() const override { return m_videoTracks; }
    QList<Media::File::Track::Audio> const& audioTracks() const override { return m_audioTracks; }
    VideoStreams const& videoStreams() const override { return m_videoStreams; }
    AudioStreams const& audioStreams() const override { return m_audioStreams; }
    QList<std::exception_ptr> causedExceptions() const override { return m_exceptions; }
    FilePreset::Preset filePreset() const override { return m_preset; }

private:
    using Selected = std::vector<std::pair<int, Vorlix::RefPtr<Vorlix::Proc::IStreamRaw>>>;

    Selected filterStreams(Vorlix::RefPtr<Vorlix::Proc::IStreamReader> const& source) const;
    bool isSupported(std::string const& codecId) const;
    void extractVideoTrack(int index, Vorlix::RefPtr<Vorlix::Proc::IStreamRaw> const& raw);
    void extractAudioTrack(int index, Vorlix::RefPtr<Vorlix::Proc::IStreamRaw> const& raw);

    Types::String m_path;
    Vorlix::Core::CoreManager& m_coreManager;
    long long m_size = 0;
    long long m_length = 0;
    std::string m_format;
    QList<Media::File::Track::Video> m_videoTracks;
    QList<Media::File::Track::Audio> m_audioTracks;
    VideoStreams m_videoStreams;
    AudioStreams m_audioStreams;
    QList<std::exception_ptr> m_exceptions;
    std::vector<Vorlix::Tarnwell::FormatFile::StreamInfo> m_streamInfos;
    FilePreset::Preset m_preset;
};

} // namespace Core
