#include "Media/File.h"

#include "Composition/Object.h"
#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Media {

Serialize::Registrator File::s_registrator("File", new File::Creator);

File::File() = default;

File::File(File const& other) = default;

File::File(File&& other) = default;

File& File::operator=(File const& other) = default;

File& File::operator=(File&& other)
{
    Media::Object::operator=(other);
    path = other.path;
    size = other.size;
    format = std::move(other.format);
    length = other.length;
    isOpening = other.isOpening;
    isOpened = other.isOpened;
    isFailed = other.isFailed;
    videoTracks = std::move(other.videoTracks);
    audioTracks = std::move(other.audioTracks);
    composition = other.composition;
    return *this;
}

File::~File() = default;

template <class Archive> void File::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "path", path);
    Serialize::field(archive, "size", size);
    Serialize::field(archive, "format", format);
    Serialize::field(archive, "length", length);
    Serialize::field(archive, "isOpening", isOpening);
    Serialize::field(archive, "isOpened", isOpened);
    Serialize::field(archive, "isFailed", isFailed);
    Serialize::field(archive, "videoTracks", videoTracks);
    Serialize::field(archive, "audioTracks", audioTracks);
    Serialize::field(archive, "composition", composition);
}

SERIALIZE_RECORD_DEFINITIONS(File, "File")

SERIALIZE_INSTANTIATE_BODY(File);

} // namespace Media
