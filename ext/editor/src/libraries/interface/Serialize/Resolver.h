#pragma once

#include "Serialize/ObjectId.h"

#include <unordered_map>

namespace Serialize {

class ISerializable;

// Objects known by id during archive operations. Never owns the objects.
class Resolver
{
public:
    void add(ISerializable const* object);
    // A later mapping of the same id replaces the earlier one.
    void add(ObjectId id, ISerializable const* object);
    // The object recorded for id, or null.
    ISerializable const* find(ObjectId id) const;
    bool contains(ObjectId id) const { return m_byId.count(id) != 0; }
    void forget(ObjectId id);
    std::size_t size() const { return m_byId.size(); }

private:
    std::unordered_map<ObjectId, ISerializable const*> m_byId;
};

} // namespace Serialize
