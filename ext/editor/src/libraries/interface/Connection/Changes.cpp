#include "Connection/Changes.h"

#include "Connection/RawObject.h"

namespace Connection {

bool Changes::empty() const
{
    return sourcesAdded.empty() && sourcesRemoved.empty() && targetsAdded.empty() && targetsRemoved.empty()
        && linksAdded.empty() && linksRemoved.empty();
}

void Changes::undo(RawObject& record) const
{
    for (auto const& [source, target] : linksAdded) {
        auto const entry = record.src2tgt.find(source);
        if (entry != record.src2tgt.end())
            entry->second.erase(target);
    }
    for (void const* source : sourcesAdded)
        record.src2tgt.erase(source);
    for (void const* source : sourcesRemoved)
        record.src2tgt[source];
    for (auto const& [source, target] : linksRemoved)
        record.src2tgt[source].insert(target);
}

} // namespace Connection
