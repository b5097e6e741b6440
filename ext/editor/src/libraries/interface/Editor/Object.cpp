#include "Editor/Object.h"

#include "Serialize/Archive.h"
#include "Timeline/Clip.h"

namespace Editor {

Serialize::Registrator Object::s_registrator("Editor::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "enabled", enabled);
    Serialize::field(archive, "clips", clips);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Editor::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Editor
