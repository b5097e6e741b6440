#pragma once

#include "Message/TypedViewBase.h"
#include "Timeline/Clip.h"

namespace Timeline::Details {

// The view of timeline clips with hooks and queries prefixed "clip".
class ClipViewBase : public Message::View<Timeline::Clip>
{
    MESSAGE_TYPED_VIEW_BASE(ClipViewBase, clip, Timeline::Clip)
};

} // namespace Timeline::Details
