#include "Stabilization/Object.h"

#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Stabilization {

Serialize::Registrator Object::s_registrator("Stabilization::Object", new Object::Creator);

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "shakiness", shakiness);
    Serialize::field(archive, "accuracy", accuracy);
    Serialize::field(archive, "stepsize", stepsize);
    Serialize::field(archive, "smoothing", smoothing);
    Serialize::field(archive, "optzoom", optzoom);
    Serialize::field(archive, "originalVideoStreamIndex", originalVideoStreamIndex);
    Serialize::field(archive, "originalAudioStreamIndex", originalAudioStreamIndex);
    Serialize::field(archive, "pathOriginal", pathOriginal);
    Serialize::field(archive, "pathStabilized", pathStabilized);
    Serialize::field(archive, "sourcePositionOriginal", sourcePositionOriginal);
    Serialize::field(archive, "sourceDurationOriginal", sourceDurationOriginal);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Stabilization::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Stabilization
