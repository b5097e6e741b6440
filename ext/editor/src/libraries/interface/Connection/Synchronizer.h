#pragma once

#include "Connection/EditRequest.h"
#include "Connection/RawView.h"
#include "PubSub/Subscriber.h"

#include <cstddef>
#include <map>
#include <set>
#include <typeindex>

namespace Connection {

// Owner of every link record. A link added in one view reaches every other view with the same
// target type as soon as that view knows the link's source; an explicitly removed link leaves all
// of them. Removing a source, or a whole view, leaves its links with the others.
// Must exist before any other participant that links records, and outlive them.
class Synchronizer : public RawView, public PubSub::Subscriber<EditRequest>
{
public:
    // Type information compared as type indexes, which are equal for one type in every library.
    struct TypeInfoComparator
    {
        bool operator()(std::type_index const& a, std::type_index const& b) const { return a < b; }
    };

    Synchronizer();
    ~Synchronizer() override;

protected:
    void addRequested(RawObject* record) override;
    void changeRequested(RawObject* stored, RawObject* edited) override;
    void removeRequested(RawObject* record) override;
    void sourceAdded(void const* source) override;
    void sourceRemoved(void const* source) override;
    void connectionAdded(void const* source, void const* target) override;
    void connectionRemoved(void const* source, void const* target) override;
    // An edit of a record it owns, carried out in place.
    void notify(EditRequest const& request) override;

private:
    using Links = std::map<void const*, std::set<void const*>>;
    using Updates = std::map<RawObject const*, std::map<void const*, void const*>>;

    // Gives the sources of `record` that `known` lacks the targets the index holds for them.
    void completeFromIndex(RawObject& record, RawObject const* known) const;
    void publishPending();
    // Carries out steps on a stored record and tells its change by what it changed. New sources take the links
    // the index holds for them when `complete` is set.
    void applySteps(RawObject* record, EditSteps const& steps, bool complete);

    bool m_synchronizing = true;
    RawObject const* m_handled = nullptr;
    std::set<RawObject const*> m_pending;
    std::map<std::type_index, Links, TypeInfoComparator> m_index;
    std::map<void const*, std::set<RawObject const*>> m_users;
    Updates m_pendingAdditions;
    Updates m_pendingRemovals;
    // How many sources of each record link each target: what an edit in place needs to tell targets that come or go.
    std::map<RawObject const*, std::map<void const*, std::size_t>> m_targetUses;
};

} // namespace Connection
