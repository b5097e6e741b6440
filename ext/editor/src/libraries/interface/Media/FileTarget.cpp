#include "Media/FileTarget.h"

#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Media {

FileTarget::FileTarget() = default;

FileTarget::FileTarget(FileTarget const& other) = default;

FileTarget::FileTarget(FileTarget&& other) = default;

FileTarget& FileTarget::operator=(FileTarget const& other)
{
    Media::Object::operator=(other);
    path = other.path;
    mainVideoTrack = other.mainVideoTrack;
    mainAudioTrack = other.mainAudioTrack;
    return *this;
}

FileTarget& FileTarget::operator=(FileTarget&& other)
{
    return *this = static_cast<FileTarget const&>(other);
}

FileTarget::~FileTarget() = default;

template <class Archive> void FileTarget::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "path", path);
        Serialize::field(archive, "mainVideoTrack", mainVideoTrack);
        Serialize::field(archive, "mainAudioTrack", mainAudioTrack);
    }
}

SERIALIZE_RECORD_DEFINITIONS(FileTarget, "FileTarget")

SERIALIZE_INSTANTIATE_BODY(FileTarget);

} // namespace Media
