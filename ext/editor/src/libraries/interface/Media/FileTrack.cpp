// The track records of Media::File.
#include "Media/File.h"

#include "Serialize/Archive.h"

namespace Media {

// --- File::Track ---

Serialize::Registrator File::Track::s_registrator("Track", new File::Track::Creator);

File::Track::Track() = default;

File::Track::Track(Track const& other) = default;

File::Track::Track(Track&& other) = default;

File::Track& File::Track::operator=(Track const& other)
{
    file = other.file;
    index = other.index;
    codecId = other.codecId;
    bitrate = other.bitrate;
    return *this;
}

File::Track& File::Track::operator=(Track&& other)
{
    file = other.file;
    index = other.index;
    codecId = std::move(other.codecId);
    bitrate = other.bitrate;
    return *this;
}

File::Track::~Track() = default;

template <class Archive> void File::Track::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "index", index);
    Serialize::field(archive, "codecId", codecId);
    Serialize::field(archive, "bitrate", bitrate);
}

SERIALIZE_RECORD_DEFINITIONS(File::Track, "Track")

SERIALIZE_INSTANTIATE_BODY(File::Track);

// --- File::Track::Video ---

Serialize::Registrator File::Track::Video::s_registrator("VideoTrack", new File::Track::Video::Creator);

File::Track::Video::Video() = default;

File::Track::Video::Video(Video const& other) = default;

File::Track::Video::Video(Video&& other) = default;

File::Track::Video& File::Track::Video::operator=(Video const& other)
{
    Track::operator=(other);
    Media::Video::operator=(other);
    isImage = other.isImage;
    return *this;
}

File::Track::Video& File::Track::Video::operator=(Video&& other)
{
    Track::operator=(std::move(static_cast<Track&>(other)));
    Media::Video::operator=(other);
    isImage = other.isImage;
    return *this;
}

File::Track::Video::~Video() = default;

// The picture part comes before the track part, the reverse of the base order.
template <class Archive> void File::Track::Video::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Media::Video>(archive, *this);
    Serialize::base<Track>(archive, *this);
    Serialize::field(archive, "isImage", isImage);
}

SERIALIZE_RECORD_DEFINITIONS(File::Track::Video, "VideoTrack")

// --- File::Track::Audio ---

Serialize::Registrator File::Track::Audio::s_registrator("AudioTrack", new File::Track::Audio::Creator);

File::Track::Audio::Audio() = default;

File::Track::Audio::Audio(Audio const& other) = default;

File::Track::Audio::Audio(Audio&& other) = default;

File::Track::Audio& File::Track::Audio::operator=(Audio const& other)
{
    Track::operator=(other);
    Media::Audio::operator=(other);
    return *this;
}

File::Track::Audio& File::Track::Audio::operator=(Audio&& other)
{
    Track::operator=(std::move(static_cast<Track&>(other)));
    Media::Audio::operator=(other);
    return *this;
}

File::Track::Audio::~Audio() = default;

template <class Archive> void File::Track::Audio::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Media::Audio>(archive, *this);
    Serialize::base<Track>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(File::Track::Audio, "AudioTrack")

} // namespace Media
