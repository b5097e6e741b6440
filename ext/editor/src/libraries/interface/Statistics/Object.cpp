#include "Statistics/Object.h"

#include "Serialize/Archive.h"

namespace Statistics {

Object::Object() = default;

Object::~Object() = default;

SERIALIZE_RECORD_DEFINITIONS(Object, "Statistics::Object")

Object* globalObject()
{
    static Object object;
    return &object;
}

} // namespace Statistics
