#include "Connection/Synchronizer.h"

#include "Connection/Edit.h"

#include <optional>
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
    PubSub::Subscriber<EditRequest>::subscribeAll(objectTypeName());
}

Synchronizer::~Synchronizer()
{
    PubSub::Subscriber<EditRequest>::unsubscribeAll(objectTypeName());
}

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
    m_targetUses.erase(record);
}

void Synchronizer::notify(EditRequest const& request)
{
    RawObject* const stored = ownedPointer(request.object);
    if (!stored || !request.steps)
        return;
    applySteps(stored, *request.steps, true);
    publishPending();
}

void Synchronizer::applySteps(RawObject* record, EditSteps const& steps, bool complete)
{
    // The touched sources as they were; none for a source the record did not hold.
    std::map<void const*, std::optional<std::set<void const*>>> before;
    for (EditStep const& step : steps) {
        if (before.count(step.source))
            continue;
        auto const entry = record->src2tgt.find(step.source);
        before.emplace(step.source,
            entry == record->src2tgt.end() ? std::nullopt : std::optional<std::set<void const*>>(entry->second));
    }
    for (EditStep const& step : steps)
        applyStep(*record, step);
    if (complete) {
        // As for a whole edited copy: a source new to the record takes the links the index holds for it.
        auto const byType = m_index.find(record->targetType);
        if (byType != m_index.end()) {
            for (auto const& [source, was] : before) {
                auto const entry = record->src2tgt.find(source);
                auto const indexed = byType->second.find(source);
                if (!was && entry != record->src2tgt.end() && indexed != byType->second.end())
                    entry->second.insert(indexed->second.begin(), indexed->second.end());
            }
        }
    }

    Changes changes;
    std::map<void const*, long> uses;
    std::set<void const*> const none;
    for (auto const& [source, was] : before) {
        auto const entry = record->src2tgt.find(source);
        bool const has = entry != record->src2tgt.end();
        if (!was && has)
            changes.sourcesAdded.push_back(source);
        else if (was && !has)
            changes.sourcesRemoved.push_back(source);
        std::set<void const*> const& old = was ? *was : none;
        std::set<void const*> const& now = has ? entry->second : none;
        auto a = now.begin();
        auto b = old.begin();
        while (a != now.end() || b != old.end()) {
            if (b == old.end() || (a != now.end() && std::less<void const*>()(*a, *b))) {
                changes.linksAdded.emplace_back(source, *a);
                ++uses[*a];
                ++a;
            } else if (a == now.end() || std::less<void const*>()(*b, *a)) {
                changes.linksRemoved.emplace_back(source, *b);
                --uses[*b];
                ++b;
            } else {
                ++a;
                ++b;
            }
        }
    }
    // A target comes with its first link in the record and goes with its last; the hooks keep the counts.
    auto const counts = m_targetUses.find(record);
    for (auto const& [target, delta] : uses) {
        std::size_t count = 0;
        if (counts != m_targetUses.end()) {
            auto const found = counts->second.find(target);
            count = found == counts->second.end() ? 0 : found->second;
        }
        long const after = long(count) + delta;
        if (count == 0 && after > 0)
            changes.targetsAdded.push_back(target);
        else if (count > 0 && after <= 0)
            changes.targetsRemoved.push_back(target);
    }

    m_handled = record;
    doApplied(record, nullptr, changes);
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
    ++m_targetUses[m_handled][target];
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
    if (m_handled) {
        auto const counts = m_targetUses.find(m_handled);
        if (counts != m_targetUses.end()) {
            auto const found = counts->second.find(target);
            if (found != counts->second.end() && --found->second == 0)
                counts->second.erase(found);
        }
    }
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
        // Owned here, so the change applies at once and is announced to the record's view.
        RawObject* const stored = ownedPointer(record);
        if (!stored)
            continue;
        EditSteps steps;
        for (auto const& [source, target] : additions[record])
            steps.push_back(EditStep {EditStep::AddLink, source, target});
        for (auto const& [source, target] : removals[record])
            steps.push_back(EditStep {EditStep::DropLink, source, target});
        applySteps(stored, steps, false);
    }
}

} // namespace Connection
