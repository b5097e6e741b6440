#include "Connection/RawView.h"

#include "Connection/EditRequest.h"

#include <pubsubcore/Dispatcher.h>

#include <map>
#include <utility>

namespace Connection {

RawView::RawView() = default;

RawView::~RawView() = default;

void RawView::added(RawObject const* record)
{
    process(record, nullptr);
}

void RawView::removed(RawObject const* record)
{
    process(nullptr, record);
}

void RawView::changed(RawObject const* record, RawObject const* before)
{
    process(record, before);
}

void RawView::changedBy(RawObject const* record, Changes const& changes)
{
    announce(record, changes);
    changed(record);
    changed();
}

void RawView::announce(RawObject const*, Changes const& changes)
{
    for (void const* source : changes.sourcesAdded)
        sourceAdded(source);
    for (void const* target : changes.targetsAdded)
        targetAdded(target);
    for (auto const& [source, target] : changes.linksAdded)
        connectionAdded(source, target);
    for (auto const& [source, target] : changes.linksRemoved)
        connectionRemoved(source, target);
    for (void const* source : changes.sourcesRemoved)
        sourceRemoved(source);
    for (void const* target : changes.targetsRemoved)
        targetRemoved(target);
}

void RawView::requestEdit(RawObject const* record, EditSteps const& steps)
{
    EditRequest const request(record, &steps);
    PubSub::Dispatcher::instance().dispatch(request);
}

void RawView::process(RawObject const* first, RawObject const* second)
{
    // 1: only in the new state, 2: only in the old one, 3: in both.
    std::map<void const*, int> sources;
    std::map<void const*, int> targets;
    std::map<std::pair<void const*, void const*>, int> links;
    auto mark = [&](RawObject const* record, int bit) {
        if (!record)
            return;
        for (auto const& [source, ends] : record->src2tgt) {
            sources[source] |= bit;
            for (void const* target : ends) {
                targets[target] |= bit;
                links[{source, target}] |= bit;
            }
        }
    };
    mark(first, 1);
    mark(second, 2);

    for (auto const& [source, marks] : sources) {
        if (marks == 1)
            sourceAdded(source);
    }
    for (auto const& [target, marks] : targets) {
        if (marks == 1)
            targetAdded(target);
    }
    for (auto const& [link, marks] : links) {
        if (marks == 1)
            connectionAdded(link.first, link.second);
    }
    for (auto const& [link, marks] : links) {
        if (marks == 2)
            connectionRemoved(link.first, link.second);
    }
    for (auto const& [source, marks] : sources) {
        if (marks == 2)
            sourceRemoved(source);
    }
    for (auto const& [target, marks] : targets) {
        if (marks == 2)
            targetRemoved(target);
    }
}

void RawView::sourceAdded(void const*)
{ }

void RawView::sourceRemoved(void const*)
{ }

void RawView::targetAdded(void const*)
{ }

void RawView::targetRemoved(void const*)
{ }

void RawView::connectionAdded(void const*, void const*)
{ }

void RawView::connectionRemoved(void const*, void const*)
{ }

} // namespace Connection
