#pragma once

#include <utility>
#include <vector>

namespace Connection {

class RawObject;

// One step of an edit of a link record, as a link view asks for it.
struct EditStep
{
    enum Kind : unsigned char {
        AddLink, // makes the source's entry when it has none
        RemoveLink, // makes an empty entry for the source when it has none
        DropLink, // removes the link and never makes an entry
        AddSource,
        RemoveSource, // with all its targets
    };
    Kind kind;
    void const* source;
    void const* target;
};
using EditSteps = std::vector<EditStep>;

// What one change of a link record did: the sources, targets and links that appeared and disappeared, each group in
// ascending address order, links by source and then target.
struct Changes
{
    using Link = std::pair<void const*, void const*>;

    std::vector<void const*> sourcesAdded;
    std::vector<void const*> sourcesRemoved;
    std::vector<void const*> targetsAdded;
    std::vector<void const*> targetsRemoved;
    std::vector<Link> linksAdded;
    std::vector<Link> linksRemoved;

    bool empty() const;
    // Gives a record in the state after the change its state before it.
    void undo(RawObject& record) const;
};

} // namespace Connection
