#include "BeatDetection/Object.h"

#include "Serialize/Archive.h"

namespace BeatDetection {

Serialize::Registrator Object::s_registrator("BeatDetection::Object", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other)
{
    interval = other.interval;
    beats = other.beats;
    return *this;
}

Object& Object::operator=(Object&& other)
{
    interval = other.interval;
    beats = std::move(other.beats);
    return *this;
}

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "BeatDetection::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "interval", interval);
    Serialize::field(archive, "beats", beats);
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

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace BeatDetection
