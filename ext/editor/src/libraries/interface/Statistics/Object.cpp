#include "Statistics/Object.h"

#include "Serialize/Archive.h"

namespace Statistics {

Object::Object() = default;

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Statistics::Object";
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

Object* globalObject()
{
    static Object object;
    return &object;
}

} // namespace Statistics
