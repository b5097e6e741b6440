#include "Serialize/Resolver.h"

#include "Serialize/ISerializable.h"

namespace Serialize {

void Resolver::add(ISerializable const* object)
{
    add(object->id, object);
}

void Resolver::add(ObjectId id, ISerializable const* object)
{
    m_byId[id] = object;
}

ISerializable const* Resolver::find(ObjectId id) const
{
    auto const it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void Resolver::forget(ObjectId id)
{
    m_byId.erase(id);
}

} // namespace Serialize
