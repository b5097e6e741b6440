#include "Transition/Object.h"

#include "Serialize/Archive.h"

namespace Transition {

Serialize::Registrator Object::s_registrator("Transition::Object", new Object::Creator);

QString const Object::mimeType = QStringLiteral("x-application/TransitionObject-serialized");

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
    return "Transition::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "id", id);
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "description", description);
    Serialize::field(archive, "strategy", strategy);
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

} // namespace Transition
