#pragma once

#include "Message/TypedViewBase.h"
#include "Timeline/Changes.h"
#include "Timeline/Object.h"

namespace Timeline::Details {

// The view of timelines with hooks and queries prefixed "timeline".
class ObjectViewBase : public Message::View<Timeline::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, timeline, Timeline::Object)

    // An open edit of `timeline`; of the lowest-address known timeline when null; of a new default
    // timeline, added on commit, when the view knows none.
    Message::View<Timeline::Object>::SetterChain timelineChange(Timeline::Object const* timeline)
    {
        return this->change(timeline);
    }

protected:
    // A change of a timeline told by what it changed. A view that overrides this hears every change of its
    // timelines here and no more through the change hooks with the previous state: this default gives them that
    // state (the one the change brought, or a copy of the timeline with the change undone) and runs them.
    virtual void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
    {
        Message::View<Timeline::Object>::changedBy(timeline, changes);
    }
    void changedBy(Timeline::Object const* timeline, Timeline::Changes const& changes) override
    {
        timelineChanged(timeline, changes);
    }
};

} // namespace Timeline::Details
