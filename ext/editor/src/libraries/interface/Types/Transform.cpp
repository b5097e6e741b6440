#include "Types/Transform.h"

#include "Serialize/Archive.h"

#include <QTransform>

namespace Types {

Serialize::Registrator Transform::s_registrator("Types::Transform", new Transform::Creator);

Transform::Transform() = default;

Transform::Transform(Transform const& other) = default;

Transform& Transform::operator=(Transform const& other) = default;

Transform::~Transform() = default;

Transform Transform::fromQTransform(QTransform const& transform)
{
    Transform result;
    result.m11 = transform.m11();
    result.m12 = transform.m12();
    result.m13 = transform.m13();
    result.m21 = transform.m21();
    result.m22 = transform.m22();
    result.m23 = transform.m23();
    result.m31 = transform.m31();
    result.m32 = transform.m32();
    result.m33 = transform.m33();
    return result;
}

QTransform Transform::toQTransform() const
{
    return QTransform(m11, m12, m13, m21, m22, m23, m31, m32, m33);
}

template <class Archive> void Transform::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "m11", m11);
    Serialize::field(archive, "m12", m12);
    Serialize::field(archive, "m13", m13);
    Serialize::field(archive, "m21", m21);
    Serialize::field(archive, "m22", m22);
    Serialize::field(archive, "m23", m23);
    Serialize::field(archive, "m31", m31);
    Serialize::field(archive, "m32", m32);
    Serialize::field(archive, "m33", m33);
}

SERIALIZE_RECORD_DEFINITIONS(Transform, "Types::Transform")

SERIALIZE_INSTANTIATE_BODY(Transform);

} // namespace Types
