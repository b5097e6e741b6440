#include "Command/Object.h"

#include "Serialize/Archive.h"

namespace Command {

Object::Object() = default;

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Command::Object";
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

Object* globalCommandObject()
{
    static Object object;
    return &object;
}

} // namespace Command
