#include "Serialize/ReadGraph.h"

#include "Serialize/FormatterFake.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/Markers.h"
#include "Serialize/Predeclare.h"
#include "Serialize/Resolver.h"
#include "Serialize/SerializerFake.h"

#include <cstring>
#include <deque>
#include <vector>

namespace Serialize {

namespace {

// Follows the structure a body writes: which key came last, and whether the innermost open
// structure is a container item rather than a record's body.
class ItemTracker : public FormatterFake
{
public:
    void write(Name const& name) override { m_key = name.key; }
    void write(BodyStart const&) override { m_items.push_back(false); }
    void write(BodyEnd const&) override { pop(); }
    void write(ItemStart const&) override { m_items.push_back(true); }
    void write(ItemEnd const&) override { pop(); }

    // Whether the pointer written next is an element or a key of a container.
    bool atItem() const
    {
        if (m_items.empty() || !m_items.back() || !m_key)
            return false;
        return std::strcmp(m_key, "Data") == 0 || std::strcmp(m_key, "Key") == 0;
    }

private:
    void pop()
    {
        if (!m_items.empty())
            m_items.pop_back();
    }

    char const* m_key = nullptr;
    std::vector<bool> m_items;
};

class NullItemFinder : public ISerializer
{
public:
    ISerializer& operator&(ISerializable const& object) override
    {
        ProcessObjectBody(*this, object);
        return *this;
    }

    ISerializer& operator&(ISerializable const* object) override
    {
        if (!object) {
            found = found || m_tracker.atItem();
            return *this;
        }
        if (found || m_visited.contains(object->id))
            return *this;
        m_visited.add(object);
        ProcessObjectBody(*this, *object);
        return *this;
    }

    IFormatter* formatter() const override { return &m_tracker; }

    bool found = false;

private:
    mutable ItemTracker m_tracker;
    Resolver m_visited;
};

} // namespace

bool HoldsNullItems(ISerializable const* root)
{
    NullItemFinder finder;
    finder& root;
    return finder.found;
}

std::vector<ISerializable const*> RecordsOfReadGraph(ISerializable const* root)
{
    std::vector<ISerializable const*> owned;
    if (!root)
        return owned;
    Resolver reached;
    std::deque<Predeclare> list;
    SerializerFake<ISerializer> pass(reached, list);
    pass.predeclare(root);
    // Parts held by value carry their holder's id as poid; only records of their own are listed.
    for (Predeclare const& entry : list) {
        if (entry.poid == 0)
            owned.push_back(reached.find(entry.oid));
    }
    return owned;
}

void DestroyReadGraph(ISerializable* root)
{
    for (ISerializable const* record : RecordsOfReadGraph(root))
        delete record;
}

} // namespace Serialize
