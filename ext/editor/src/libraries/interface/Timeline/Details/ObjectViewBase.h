#pragma once

#include "Message/TypedViewBase.h"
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
};

} // namespace Timeline::Details
