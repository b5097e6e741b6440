#include "Effect/Object.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator Object::s_registrator("Effect::Object", new Object::Creator);

QString const Object::videoMimeType = QStringLiteral("x-application/VideoEffectObject-serialized");
QString const Object::audioMimeType = QStringLiteral("x-application/AudioEffectObject-serialized");

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

Type Object::type() const
{
    return Video;
}

int Object::impl() const
{
    return 0;
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "id", id);
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "uniqueId", uniqueId);
    Serialize::field(archive, "description", description);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Effect::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Effect
