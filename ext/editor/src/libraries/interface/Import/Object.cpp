#include "Import/Object.h"

#include "Serialize/Archive.h"

namespace Import {

Serialize::Registrator Object::s_registrator("Import::Object", new Object::Creator);

QString const Object::mimeType = QStringLiteral("x-application/ImportObject-serialized");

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
    return "Import::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "description", description);
    Serialize::field(archive, "location", location);
    Serialize::field(archive, "remoteUrl", remoteUrl);
    Serialize::field(archive, "kind", kind);
    Serialize::field(archive, "category", category);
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

} // namespace Import
