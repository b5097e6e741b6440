#include "BeatDetection/Object.h"

#include "Serialize/Archive.h"

namespace BeatDetection {

Serialize::Registrator Object::s_registrator("BeatDetection::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other)
{
    interval = other.interval;
    beats = other.beats;
    return *this;
}

Object& Object::operator=(Object&& other)
{
    interval = other.interval;
    beats = std::move(other.beats);
    return *this;
}

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "interval", interval);
    Serialize::field(archive, "beats", beats);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "BeatDetection::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace BeatDetection
