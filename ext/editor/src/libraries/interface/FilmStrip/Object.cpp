#include "FilmStrip/Object.h"

#include "Media/Source.h"
#include "Media/Video.h"
#include "Serialize/Archive.h"

namespace FilmStrip {

Serialize::Registrator Object::s_registrator("FilmStrip::Object", new Object::Creator);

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
    return "FilmStrip::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "source", source);
    Serialize::field(archive, "width", width);
    Serialize::field(archive, "height", height);
    Serialize::field(archive, "frames", frames);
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

} // namespace FilmStrip
