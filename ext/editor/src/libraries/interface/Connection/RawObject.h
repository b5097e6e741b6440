#pragma once

#include "Connection/Changes.h"
#include "Message/ChangeSet.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <functional>
#include <map>
#include <set>
#include <typeindex>
#include <typeinfo>

namespace Connection {

// The untyped link record of one link view: its source and target types and, per source, the set of
// its targets. Links relate objects in memory, so the archive keeps only the record's header.
class RawObject : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(RawObject);

    using Targets = std::set<void const*>;
    using Links = std::map<void const*, Targets>;

    RawObject& operator=(RawObject&& other);

    // Compared as type indexes, never by the address of the type information, which can differ
    // from one shared library to another.
    std::type_index sourceType = typeid(void);
    std::type_index targetType = typeid(void);
    Links src2tgt;

    static Serialize::Registrator s_registrator;
};

} // namespace Connection

namespace Message {

// Changes of a link record can be told by the links they touched.
template <> struct ChangeSetOf<Connection::RawObject>
{
    using type = Connection::Changes;
    static void withBefore(Connection::RawObject const& after, Connection::Changes const& changes,
        std::function<void(Connection::RawObject const*)> const& use);
};

} // namespace Message
