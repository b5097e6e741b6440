#include "Composition/Range.h"

#include "Composition/Object.h"
#include "Serialize/Archive.h"

namespace Composition {

Serialize::Registrator Range::s_registrator("Range", new Range::Creator);

Serialize::ISerializable* Range::Creator::CreateObject() const
{
    return new Range;
}

Range::Range() = default;

Range::Range(Range const& other) = default;

Range& Range::operator=(Range const& other) = default;

Range::~Range() = default;

template <class Archive> void Range::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "parent", parent);
    Serialize::field(archive, "from", from);
    Serialize::field(archive, "to", to);
    Serialize::field(archive, "level", level);
    Serialize::field(archive, "zValue", zValue);
    Serialize::field(archive, "enabled", enabled);
}

SERIALIZE_RECORD_DEFINITIONS(Range, "Range")

SERIALIZE_INSTANTIATE_BODY(Range);

} // namespace Composition
