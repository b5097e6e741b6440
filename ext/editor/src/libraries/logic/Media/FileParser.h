#pragma once

#include "Media/File.h"
#include "Media/FilePreset.h"
#include "Task/Object.h"

#include <corebase/RefCountable.h>

#include <QList>
#include <QMap>

#include <exception>
#include <string>

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Media {

// The job that opens a media file: run once on a task thread, read on the GUI thread afterwards.
class FileParser : public Task::Object::Executor
{
public:
    using VideoStreams = QMap<int, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>>;
    using AudioStreams = QMap<int, Vorlix::RefPtr<Vorlix::Proc::IStreamAudio>>;

    ~FileParser() override;

    virtual long long fileSize() const = 0; // bytes
    virtual long long fileLength() const = 0; // ms
    virtual std::string const& fileFormat() const = 0;
    virtual QList<Media::File::Track::Video> const& videoTracks() const = 0;
    virtual QList<Media::File::Track::Audio> const& audioTracks() const = 0;
    // Keyed by stream index in the file; an entry may hold no stream.
    virtual VideoStreams const& videoStreams() const = 0;
    virtual AudioStreams const& audioStreams() const = 0;
    virtual QList<std::exception_ptr> causedExceptions() const = 0;
    virtual FilePreset::Preset filePreset() const = 0;
};

} // namespace Media
