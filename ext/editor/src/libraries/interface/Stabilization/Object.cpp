#include "Stabilization/Object.h"

#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Stabilization {

Serialize::Registrator Object::s_registrator("Stabilization::Object", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object& Object::operator=(Object const& other) = default;

Object::~Object() = default;

std::string Object::GetNameInArchive() const
{
    return "Stabilization::Object";
}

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

SERIALIZE_INSTANTIATE_BODY(Object);

} // namespace Stabilization
