#include "Slideshow/Audio.h"

#include "Media/File.h"
#include "Serialize/Archive.h"

namespace Slideshow {

Serialize::Registrator Audio::s_registrator("Slideshow::Audio", new Audio::Creator);

Audio::Audio() = default;

Audio::Audio(Audio const& other) = default;

Audio& Audio::operator=(Audio const& other) = default;

Audio::~Audio() = default;

template <class Archive> void Audio::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "startPosition", startPosition);
    Serialize::field(archive, "endPosition", endPosition);
    Serialize::field(archive, "isBroken", isBroken);
}

SERIALIZE_RECORD_DEFINITIONS(Audio, "Slideshow::Audio")

SERIALIZE_INSTANTIATE_BODY(Audio);

} // namespace Slideshow
