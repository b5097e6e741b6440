#include "AppEvents/Object.h"

#include "Serialize/Archive.h"

namespace AppEvents {

Object::Object() = default;

Object::~Object() = default;

SERIALIZE_RECORD_DEFINITIONS(Object, "AppEvents::Object")

Object* globalObject()
{
    static Object object;
    return &object;
}

} // namespace AppEvents
