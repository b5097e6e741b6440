#include "Import/Object.h"

#include "Serialize/Archive.h"

namespace Import {

Serialize::Registrator Object::s_registrator("Import::Object", new Object::Creator);

QString const Object::mimeType = QStringLiteral("x-application/ImportObject-serialized");

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "description", description);
    Serialize::field(archive, "location", location);
    Serialize::field(archive, "remoteUrl", remoteUrl);
    Serialize::field(archive, "kind", kind);
    Serialize::field(archive, "category", category);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Import::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Import
