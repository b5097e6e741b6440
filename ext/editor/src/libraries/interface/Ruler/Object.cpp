#include "Ruler/Object.h"

#include "Serialize/Archive.h"
#include "Timeline/Object.h"

namespace Ruler {

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other)
{
    timeline = other.timeline;
    beats = other.beats;
    return *this;
}

Object& Object::operator=(Object&& other)
{
    timeline = other.timeline;
    beats = std::move(other.beats);
    return *this;
}

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "timeline", timeline);
        Serialize::field(archive, "beats", beats);
    }
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Ruler::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Ruler
