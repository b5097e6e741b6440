#include "Connection/Synchronizer.h"

#include <utility>

namespace Connection {

namespace {

bool hasLink(RawObject const* record, void const* source, void const* target)
{
    auto it = record->src2tgt.find(source);
    return it != record->src2tgt.end() && it->second.count(target) != 0;
}

// Restores a value when the scope ends, also on an exception.
template <class V> class Restore
{
public:
    Restore(V& variable, V value)
        : m_variable(variable)
        , m_saved(std::exchange(variable, value))
    { }
    ~Restore() { m_variable = m_saved; }

private:
    V& m_variable;
    V m_saved;
};

} // namespace

Synchronizer::Synchronizer()
    : PubSub::Agent("Connection::Synchronizer")
{
    ownerAdder().subscribeAll(objectTypeName());
}

Synchronizer::~Synchronizer() = default;

void Synchronizer::completeFromIndex(RawObject& record, RawObject const* known) const
{
    auto byType = m_index.find(record.targetType);
    if (byType == m_index.end())
        return;
    for (auto& [source, targets] : record.src2tgt) {
        if (known && known->src2tgt.count(source))
            continue;
        auto indexed = byType->second.find(source);
        if (indexed != byType->second.end())
            targets.insert(indexed->second.begin(), indexed->second.end());
    }
}

void Synchronizer::addRequested(RawObject* record)
{
    completeFromIndex(*record, nullptr);
    m_handled = record;
    RawView::addRequested(record);
    publishPending();
}

void Synchronizer::changeRequested(RawObject* stored, RawObject* edited)
{
    completeFromIndex(*edited, stored);
    m_handled = stored;
    RawView::changeRequested(stored, edited);
    publishPending();
}

void Synchronizer::removeRequested(RawObject* record)
{
    // The record's links stay in the index: other views keep them.
    Restore<bool> notSynchronizing(m_synchronizing, false);
    m_handled = record;
    RawView::removeRequested(record);
}

void Synchronizer::sourceAdded(void const* source)
{
    if (m_handled)
        m_users[source].insert(m_handled);
}

void Synchronizer::sourceRemoved(void const* source)
{
    auto it = m_users.find(source);
    if (it == m_users.end())
        return;
    it->second.erase(m_handled);
    if (it->second.empty())
        m_users.erase(it);
}

void Synchronizer::connectionAdded(void const* source, void const* target)
{
    if (!m_handled)
        return;
    std::set<void const*>& indexed = m_index[m_handled->targetType][source];
    if (!indexed.insert(target).second)
        return;
    auto users = m_users.find(source);
    if (users == m_users.end())
        return;
    for (RawObject const* user : users->second) {
        if (user->targetType != m_handled->targetType || hasLink(user, source, target))
            continue;
        m_pending.insert(user);
        m_pendingAdditions[user][source] = target;
    }
}

void Synchronizer::connectionRemoved(void const* source, void const* target)
{
    // Only a link removed on its own leaves the others; not one that goes with its source.
    if (!m_synchronizing || !m_handled || !m_handled->src2tgt.count(source))
        return;
    auto byType = m_index.find(m_handled->targetType);
    if (byType == m_index.end())
        return;
    auto indexed = byType->second.find(source);
    if (indexed == byType->second.end() || !indexed->second.erase(target))
        return;
    if (indexed->second.empty())
        byType->second.erase(indexed);
    auto users = m_users.find(source);
    if (users == m_users.end())
        return;
    for (RawObject const* user : users->second) {
        if (user->targetType != m_handled->targetType || !hasLink(user, source, target))
            continue;
        m_pending.insert(user);
        m_pendingRemovals[user][source] = target;
    }
}

void Synchronizer::publishPending()
{
    std::set<RawObject const*> pending = std::move(m_pending);
    Updates additions = std::move(m_pendingAdditions);
    Updates removals = std::move(m_pendingRemovals);
    m_pending.clear();
    m_pendingAdditions.clear();
    m_pendingRemovals.clear();

    for (RawObject const* record : pending) {
        // Owned here, so the commit applies the change at once and announces it to the record's view.
        if (!ownedPointer(record))
            continue;
        m_handled = record;
        auto chain = Message::View<RawObject>::change(record);
        for (auto const& [source, target] : additions[record])
            chain->src2tgt[source].insert(target);
        for (auto const& [source, target] : removals[record]) {
            auto it = chain->src2tgt.find(source);
            if (it != chain->src2tgt.end())
                it->second.erase(target);
        }
    }
}

} // namespace Connection
