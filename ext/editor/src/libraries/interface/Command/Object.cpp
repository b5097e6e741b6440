#include "Command/Object.h"

#include "Serialize/Archive.h"

namespace Command {

Object::Object() = default;

Object::~Object() = default;

SERIALIZE_RECORD_DEFINITIONS(Object, "Command::Object")

Object* globalCommandObject()
{
    static Object object;
    return &object;
}

} // namespace Command
