#pragma once

#include "Connection/RawView.h"

#include <map>
#include <set>
#include <typeindex>

namespace Connection {

// Owner of every link record. A link added in one view reaches every other view with the same
// target type as soon as that view knows the link's source; an explicitly removed link leaves all
// of them. Removing a source, or a whole view, leaves its links with the others.
// Must exist before any other participant that links records, and outlive them.
class Synchronizer : public RawView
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

private:
    using Links = std::map<void const*, std::set<void const*>>;
    using Updates = std::map<RawObject const*, std::map<void const*, void const*>>;

    // Gives the sources of `record` that `known` lacks the targets the index holds for them.
    void completeFromIndex(RawObject& record, RawObject const* known) const;
    void publishPending();

    bool m_synchronizing = true;
    RawObject const* m_handled = nullptr;
    std::set<RawObject const*> m_pending;
    std::map<std::type_index, Links, TypeInfoComparator> m_index;
    std::map<void const*, std::set<RawObject const*>> m_users;
    Updates m_pendingAdditions;
    Updates m_pendingRemovals;
};

} // namespace Connection
