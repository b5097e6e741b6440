#include "Transformation/Object.h"

#include "Serialize/Archive.h"

#include <QTransform>

namespace Transformation {

Serialize::Registrator Object::s_registrator("Transformation::Object", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other) = default;

Object& Object::operator=(Object&& other) = default;

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Transformation::Object";
}

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "matrix", matrix);
    Serialize::field(archive, "opacity", opacity);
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
