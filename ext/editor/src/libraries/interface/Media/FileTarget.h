#pragma once

#include "Media/Object.h"
#include "Serialize/ISerializable.h"

namespace Types {
class String;
}

namespace Media {

// The file and tracks that a file preview shows. Run-time only: the archive keeps its header.
class FileTarget : public Media::Object, public virtual Serialize::ISerializable
{
public:
    FileTarget();
    FileTarget(FileTarget const& other);
    FileTarget(FileTarget&& other);
    FileTarget& operator=(FileTarget const& other);
    FileTarget& operator=(FileTarget&& other);
    ~FileTarget() override;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    Types::String const* path = nullptr;
    int mainVideoTrack = 0; // index of the video track to show
    int mainAudioTrack = 0; // index of the audio track to play
};

} // namespace Media
