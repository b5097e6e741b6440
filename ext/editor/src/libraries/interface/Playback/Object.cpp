#include "Playback/Object.h"

#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace Playback {

Serialize::Registrator Object::s_registrator("Playback", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "video", video);
        Serialize::field(archive, "audio", audio);
        Serialize::field(archive, "position", position);
        Serialize::field(archive, "boundRange", boundRange);
        Serialize::field(archive, "state", state);
        Serialize::field(archive, "isBusy", isBusy);
        Serialize::field(archive, "isWaiting", isWaiting);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Playback")

} // namespace Playback
