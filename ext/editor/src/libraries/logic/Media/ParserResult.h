#pragma once

#include "Media/File.h"
#include "Media/FilePreset.h"

#include <procbase/ProcessingError.h>

#include <QList>

#include <string>

namespace Media {

// What one parse of a file gave.
struct ParserResult
{
    long long fileSize = 0; // bytes
    std::string format;
    long long fileLength = 0; // ms
    QList<Media::File::Track::Video> videoTracks;
    QList<Media::File::Track::Audio> audioTracks;
    FilePreset::Preset preset;
    QList<Vorlix::Proc::ProcessingError> errors;
    bool videoStreamMissing = false; // a video track was listed without an opened stream
    bool audioStreamMissing = false;
};

} // namespace Media
