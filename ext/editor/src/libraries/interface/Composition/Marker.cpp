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

template <class Archive> void Marker::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "position", position);
    Serialize::field(archive, "user", user);
}

SERIALIZE_RECORD_DEFINITIONS(Marker, "Marker")

SERIALIZE_INSTANTIATE_BODY(Marker);

} // namespace Composition
