#include "Playback/Object.h"

#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace Playback {

Serialize::Registrator Object::s_registrator("Playback", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Playback";
}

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

void Object::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Object::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Object::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Playback
