#include "Film/Object.h"

#include "FilmStrip/Object.h"
#include "Serialize/Archive.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

namespace Film {

Serialize::Registrator Object::s_registrator("Film::Object", new Object::Creator);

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
    return "Film::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "timelineBindings", timelineBindings);
    Serialize::field(archive, "clipBindings", clipBindings);
    Serialize::field(archive, "clip2strip", clip2strip);
    Serialize::field(archive, "expectedDuration", expectedDuration);
    Serialize::field(archive, "audioBalance", audioBalance);
    Serialize::field(archive, "fitDurationToAudio", fitDurationToAudio);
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

} // namespace Film
