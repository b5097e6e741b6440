#pragma once

#include "Message/TypedViewBase.h"
#include "Playback/Object.h"

namespace Playback::Details {

// The view of playbacks with hooks and queries prefixed "playback".
class ObjectViewBase : public Message::View<Playback::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, playback, Playback::Object)
};

} // namespace Playback::Details
