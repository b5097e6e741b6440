#include "Transition/Object.h"

#include "Serialize/Archive.h"

namespace Transition {

Serialize::Registrator Object::s_registrator("Transition::Object", new Object::Creator);

QString const Object::mimeType = QStringLiteral("x-application/TransitionObject-serialized");

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "id", id);
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "description", description);
    Serialize::field(archive, "strategy", strategy);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Transition::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Transition
