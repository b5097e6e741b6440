#include "StaticPreview/Object.h"

#include "Serialize/Archive.h"

namespace StaticPreview {

Serialize::Registrator Object::s_registrator("StaticPreview::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

Object* Object::clone() const
{
    return nullptr;
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "StaticPreview::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace StaticPreview
