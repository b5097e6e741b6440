#pragma once

#include "Selection/Set.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <functional>
#include <set>

namespace TimelineTest {

// A view that adds timelines and proposes edits of them the way the editor's views do. The class that derives
// from it names the bus agent.
class Proposer : public Timeline::View
{
public:
    // A new timeline, added through its owner as any view asks for one; `setup` fills it in first.
    Timeline::Object const* addTimeline(std::function<void(Timeline::Object&)> const& setup = {})
    {
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        if (setup)
            setup(*chain);
        return chain.edited();
    }

    void propose(Timeline::Object const* timeline, std::function<void(Timeline::Object&)> const& edit)
    {
        auto chain = timelineChange(timeline);
        edit(*chain);
    }

    void select(Timeline::Object const* timeline, std::set<Timeline::Clip const*> const& clips)
    {
        auto chain = Selection::View<Timeline::Clip>::change(timeline->selection);
        chain->items = clips;
    }
};

} // namespace TimelineTest
