#include "Serialize/Serializer.h"

#include "Serialize/IFormatter.h"
#include "Serialize/ILogger.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/Predeclare.h"
#include "Serialize/SerializerFake.h"

#include <stdexcept>
#include <type_traits>

namespace Serialize {

namespace {

// Restores a variable when the scope ends, also when an exception passes.
template <class T> class Restore
{
public:
    explicit Restore(T& variable)
        : m_variable(variable)
        , m_saved(variable)
    { }
    ~Restore() { m_variable = m_saved; }
    Restore(Restore const&) = delete;
    Restore& operator=(Restore const&) = delete;

private:
    T& m_variable;
    T m_saved;
};

} // namespace

// --- predeclaration pass ---

template <class Visitor>
SerializerFake<Visitor>::SerializerFake(Resolver& visited, std::deque<Predeclare>& list)
    : m_visited(visited)
    , m_list(list)
{ }

template <class Visitor> Visitor& SerializerFake<Visitor>::operator&(ISerializable const* object)
{
    if (!object || m_visited.contains(object->id))
        return *this;
    m_visited.add(object);

    m_list.emplace_back();
    Predeclare& entry = m_list.back();
    entry.typeName = object->GetNameInArchive();
    entry.oid = object->id;
    m_firstEntry.emplace(object->id, m_list.size() - 1);

    Restore<Predeclare*> restoreCurrent(m_current);
    m_current = &entry;
    ProcessObjectBody(*this, *object);
    return *this;
}

template <class Visitor> Visitor& SerializerFake<Visitor>::operator&(ISerializable const& object)
{
    if (!m_current)
        throw std::logic_error("Root object must be stored by pointer");
    this->operator&(static_cast<ISerializable const*>(&object));
    if (Predeclare* entry = entryFor(object.id))
        entry->poid = m_current->oid;
    m_current->refs.push_back(object.id);
    return *this;
}

template <class Visitor> IFormatter* SerializerFake<Visitor>::formatter() const
{
    return &m_formatter;
}

template <class Visitor> Predeclare* SerializerFake<Visitor>::entryFor(ObjectId id)
{
    auto const it = m_firstEntry.find(id);
    return it == m_firstEntry.end() ? nullptr : &m_list[it->second];
}

// --- writer ---

template <class Visitor>
Serializer<Visitor>::Serializer(IFormatter& formatter)
    : m_formatter(&formatter)
{ }

template <class Visitor> Visitor& Serializer<Visitor>::operator&(ISerializable const& object)
{
    Restore<bool> restoreInBody(m_inBody);
    m_inBody = false;
    this->operator&(static_cast<ISerializable const*>(&object));
    return *this;
}

template <class Visitor> Visitor& Serializer<Visitor>::operator&(ISerializable const* object)
{
    if (m_depth == 0)
        writeTopLevel(object);

    if (!object) {
        m_formatter->write(ObjectRef {0});
        return *this;
    }
    // Inside a body every pointer is a reference; the record itself is written at top level.
    if (m_inBody || m_written.contains(object->id)) {
        m_formatter->write(ObjectRef {object->id});
        return *this;
    }

    m_written.add(object);
    Restore<int> restoreDepth(m_depth);
    Restore<bool> restoreInBody(m_inBody);
    ++m_depth;
    m_inBody = true;
    ProcessObjectBody(*this, *object);
    return *this;
}

template <class Visitor> void Serializer<Visitor>::writeTopLevel(ISerializable const* root)
{
    Predeclarator list;
    SerializerFake<Visitor> pass(m_visited, list.predeclarations);
    pass.predeclare(root);

    Restore<int> restoreDepth(m_depth);
    m_depth = 1;

    // The text log builds the list but never prints it.
    if (!std::is_same<Visitor, ILogger>::value) {
        (*this) & static_cast<ISerializable const&>(list);
        // The list is a temporary: its ids must not stay known as written records.
        m_written.forget(list.id);
        for (Predeclare const& entry : list.predeclarations)
            m_written.forget(entry.id);
    }

    for (Predeclare const& entry : list.predeclarations) {
        if (entry.poid != 0)
            continue;
        if (ISerializable const* object = m_visited.find(entry.oid))
            (*this) & object;
    }
}

template <class Visitor> IFormatter* Serializer<Visitor>::formatter() const
{
    return m_formatter;
}

template <class Visitor> void Serializer<Visitor>::Forget(ISerializable const* object)
{
    if (!object)
        return;
    Resolver visited;
    std::deque<Predeclare> list;
    SerializerFake<Visitor> pass(visited, list);
    pass.predeclare(object);

    m_written.forget(object->id);
    m_visited.forget(object->id);
    if (Predeclare const* entry = pass.entryFor(object->id)) {
        for (ObjectId const part : entry->refs) {
            m_written.forget(part);
            m_visited.forget(part);
        }
    }
}

template class SerializerFake<ISerializer>;
template class SerializerFake<ILogger>;
template class Serializer<ISerializer>;
template class Serializer<ILogger>;

ISerializer* ISerializer::MakeSerializer(IFormatter& formatter)
{
    return new Serializer<ISerializer>(formatter);
}

} // namespace Serialize
