#include "Package/Object.h"

#include "Serialize/Archive.h"

namespace Package {

Serialize::Registrator Object::s_registrator("Package::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "overlays", overlays);
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "path", path);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Package::Object")

} // namespace Package
