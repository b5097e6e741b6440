#include "Timeline/Link.h"

#include "Serialize/Archive.h"
#include "Timeline/Clip.h"

namespace Timeline {

Serialize::Registrator Link::s_registrator("Timeline::Link", new Link::Creator);

Serialize::ISerializable* Link::Creator::CreateObject() const
{
    return new Link;
}

Link::Link() = default;

Link::Link(Link const& other) = default;

Link::Link(Link&& other) = default;

Link& Link::operator=(Link const& other)
{
    master = other.master;
    offset = other.offset;
    return *this;
}

Link& Link::operator=(Link&& other)
{
    return *this = static_cast<Link const&>(other);
}

Link::~Link() = default;

template <class Archive> void Link::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "master", master);
    Serialize::field(archive, "offset", offset);
}

SERIALIZE_RECORD_DEFINITIONS(Link, "Timeline::Link")

SERIALIZE_INSTANTIATE_BODY(Link);

bool sameLink(Link const& a, Link const& b)
{
    return a.master == b.master && a.offset == b.offset;
}

} // namespace Timeline
