#include "Transformation/Object.h"

#include "Serialize/Archive.h"

#include <QTransform>

namespace Transformation {

Serialize::Registrator Object::s_registrator("Transformation::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other) = default;

Object& Object::operator=(Object&& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "matrix", matrix);
    Serialize::field(archive, "opacity", opacity);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Transformation::Object")

bool Object::operator==(Object const& other) const
{
    return qFuzzyCompare(matrix.toQTransform(), other.matrix.toQTransform()) && opacity == other.opacity;
}

bool Object::operator!=(Object const& other) const
{
    return !(*this == other);
}

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Transformation
