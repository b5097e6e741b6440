#include "Serialize/Deserializer.h"

#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/Markers.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/Predeclare.h"
#include "Serialize/SerializerFake.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Serialize {

namespace {

// First entry of a predeclaration list for each id.
class EntryIndex
{
public:
    explicit EntryIndex(std::deque<Predeclare> const& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            m_first.emplace(list[i].oid, &list[i]);
    }
    Predeclare const* find(ObjectId id) const
    {
        auto const it = m_first.find(id);
        return it == m_first.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<ObjectId, Predeclare const*> m_first;
};

// A record created during one top-level read, with the archived ids mapped into it.
struct Created
{
    std::unique_ptr<ISerializable> object;
    // Ids of the record and of its by-value parts.
    std::vector<ObjectId> own;
    std::vector<std::pair<ObjectId, ISerializable const*>> mapped;
};

// Restores the id map if the read fails: every mapping made by the read is undone, in reverse.
class IdMapJournal
{
public:
    explicit IdMapJournal(Resolver& ids)
        : m_ids(ids)
    { }
    ~IdMapJournal()
    {
        if (m_committed)
            return;
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
            if (it->second)
                m_ids.add(it->first, it->second);
            else
                m_ids.forget(it->first);
        }
    }
    void map(ObjectId archived, ISerializable const* object)
    {
        m_undo.emplace_back(archived, m_ids.find(archived));
        m_ids.add(archived, object);
    }
    void commit() { m_committed = true; }

private:
    Resolver& m_ids;
    std::vector<std::pair<ObjectId, ISerializable const*>> m_undo;
    bool m_committed = false;
};

} // namespace

// Maps the archived ids of one predeclared record and of its by-value parts onto a new record,
// pairing the parts by position.
class Deserializer::LocalResolver
{
public:
    LocalResolver(EntryIndex const& archived, SerializerFake<ISerializer>& pass, Resolver const& fresh,
        IdMapJournal& ids, Created& created)
        : m_archived(archived)
        , m_pass(pass)
        , m_fresh(fresh)
        , m_ids(ids)
        , m_created(created)
    { }

    void Resolve(ObjectId archivedId, ObjectId freshId)
    {
        Predeclare const* archived = m_archived.find(archivedId);
        Predeclare const* fresh = m_pass.entryFor(freshId);
        ISerializable const* object = m_fresh.find(freshId);
        if (!object)
            return;
        m_ids.map(archivedId, object);
        m_created.mapped.emplace_back(archivedId, object);
        if (!archived || !fresh)
            return;
        // Only positions present in both lists pair up.
        std::size_t const count = std::min(archived->refs.size(), fresh->refs.size());
        for (std::size_t i = 0; i < count; ++i)
            Resolve(archived->refs[i], fresh->refs[i]);
    }

private:
    EntryIndex const& m_archived;
    SerializerFake<ISerializer>& m_pass;
    Resolver const& m_fresh;
    IdMapJournal& m_ids;
    Created& m_created;
};

Deserializer::Deserializer(IParser& parser)
    : m_parser(&parser)
{ }

Deserializer::~Deserializer() = default;

IDeserializer& Deserializer::operator&(ISerializable& object)
{
    ++m_depth;
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave {m_depth};
    object.Deserialize(*this);
    return *this;
}

IDeserializer& Deserializer::operator&(ISerializable*& object)
{
    if (m_depth == 0) {
        object = readGraph();
        return *this;
    }
    ObjectRef ref {0};
    m_parser->read(ref);
    object = lookup(ref.id);
    return *this;
}

IDeserializer& Deserializer::operator&(ISerializable const*& object)
{
    ISerializable* result = const_cast<ISerializable*>(object);
    (*this) & result;
    object = result;
    return *this;
}

IParser* Deserializer::parser() const
{
    return m_parser;
}

ISerializable* Deserializer::lookup(ObjectId id) const
{
    return id == 0 ? nullptr : const_cast<ISerializable*>(m_ids.find(id));
}

ISerializable* Deserializer::readGraph()
{
    // Records created here belong to this read until it succeeds; a failure frees them and
    // forgets their ids.
    std::vector<Created> created;
    IdMapJournal journal(m_ids);
    {
        ++m_depth;
        struct Leave
        {
            int& depth;
            ~Leave() { --depth; }
        } leave {m_depth};

        Predeclarator list;
        (*this) & static_cast<ISerializable&>(list);
        EntryIndex const archived(list.predeclarations);

        ObjectFactory const factory;
        for (Predeclare const& entry : list.predeclarations) {
            if (entry.poid != 0)
                continue;
            created.emplace_back();
            Created& record = created.back();
            record.object.reset(factory.CreateObject(entry.typeName.c_str()));

            Resolver fresh;
            std::deque<Predeclare> parts;
            SerializerFake<ISerializer> pass(fresh, parts);
            pass.predeclare(record.object.get());
            LocalResolver(archived, pass, fresh, journal, record).Resolve(entry.oid, record.object->id);
            for (Predeclare const& part : parts)
                record.own.push_back(part.oid);
        }

        // A record whose every mapping a later duplicate replaced is unreachable; no body has been
        // read yet, so nothing points into it and it can go.
        for (Created& record : created) {
            bool reachable = false;
            for (auto const& mapping : record.mapped)
                reachable = reachable || m_ids.find(mapping.first) == mapping.second;
            if (!reachable)
                record.object.reset();
        }

        for (Predeclare const& entry : list.predeclarations) {
            if (entry.poid != 0)
                continue;
            if (ISerializable* object = lookup(entry.oid)) {
                m_parser->read(BodyId {entry.oid});
                *this&* object;
            }
        }
    }

    ObjectRef root {0};
    m_parser->read(root);
    ISerializable* result = lookup(root.id);

    // What the root does not reach has no owner: free it, and forget its ids so that a later read
    // on this reader cannot resolve to it.
    Resolver reached;
    std::deque<Predeclare> graph;
    SerializerFake<ISerializer> pass(reached, graph);
    pass.predeclare(result);
    for (Created& record : created) {
        if (!record.object)
            continue;
        bool const isReached = std::any_of(
            record.own.begin(), record.own.end(), [&reached](ObjectId id) { return reached.contains(id); });
        if (isReached)
            continue;
        for (auto const& mapping : record.mapped) {
            if (m_ids.find(mapping.first) == mapping.second)
                m_ids.forget(mapping.first);
        }
        record.object.reset();
    }

    journal.commit();
    for (Created& record : created)
        record.object.release();
    return result;
}

IDeserializer* IDeserializer::MakeDeserializer(IParser& parser)
{
    return new Deserializer(parser);
}

} // namespace Serialize
