#include "Connection/RawObject.h"

#include "Serialize/Archive.h"

namespace Connection {

Serialize::Registrator RawObject::s_registrator("Connection", new RawObject::Creator);

RawObject::RawObject() = default;

RawObject::RawObject(RawObject const& other) = default;

RawObject& RawObject::operator=(RawObject const& other) = default;

RawObject& RawObject::operator=(RawObject&& other)
{
    if (this == &other)
        return *this;
    Serialize::ISerializable::operator=(other);
    sourceType = other.sourceType;
    targetType = other.targetType;
    src2tgt = std::move(other.src2tgt);
    other.src2tgt.clear();
    return *this;
}

RawObject::~RawObject() = default;

template <class Archive> void RawObject::InteractionWithArchive(Archive& archive)
{
    // Only the text log shows the links.
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "src2tgt", src2tgt);
}

SERIALIZE_RECORD_DEFINITIONS(RawObject, "Connection")

} // namespace Connection

namespace Message {

void ChangeSetOf<Connection::RawObject>::withBefore(Connection::RawObject const& after,
    Connection::Changes const& changes, std::function<void(Connection::RawObject const*)> const& use)
{
    Connection::RawObject before(after);
    changes.undo(before);
    use(&before);
}

} // namespace Message
