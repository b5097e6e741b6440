#pragma once

#include "Serialize/FormatterFake.h"
#include "Serialize/Predeclare.h"

#include <cstddef>
#include <deque>
#include <unordered_map>

namespace Serialize {

class Resolver;

// Predeclaration pass: walks a graph through the record bodies of Visitor (ISerializer or
// ILogger) without writing anything, and lists every record it meets, depth-first, each before
// the records its body reaches.
template <class Visitor> class SerializerFake : public Visitor
{
public:
    SerializerFake(Resolver& visited, std::deque<Predeclare>& list);

    Visitor& operator&(ISerializable const& object) override;
    Visitor& operator&(ISerializable const* object) override;
    IFormatter* formatter() const override;

    // Lists root and everything it reaches.
    void predeclare(ISerializable const* root) { (*this) & root; }

    // The first entry listed for id, or null.
    Predeclare* entryFor(ObjectId id);

private:
    Resolver& m_visited;
    std::deque<Predeclare>& m_list;
    mutable FormatterFake m_formatter;
    Predeclare* m_current = nullptr;
    std::unordered_map<ObjectId, std::size_t> m_firstEntry;
};

} // namespace Serialize
