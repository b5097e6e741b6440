#include "Composition/Marker.h"

#include "Serialize/Archive.h"

namespace Composition {

Serialize::Registrator Marker::s_registrator("Marker", new Marker::Creator);

Serialize::ISerializable* Marker::Creator::CreateObject() const
{
    return new Marker;
}

Marker::Marker() = default;

Marker::Marker(Marker const& other) = default;

Marker& Marker::operator=(Marker const& other) = default;

Marker::~Marker() = default;

std::string Marker::GetNameInArchive() const
{
    return "Marker";
}

template <class Archive> void Marker::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "position", position);
    Serialize::field(archive, "user", user);
}

void Marker::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Marker::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Marker::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Marker);

} // namespace Composition
