#pragma once

#include "Composition/Object.h"
#include "Message/TypedViewBase.h"

namespace Composition::Details {

// The view of compositions with hooks and queries prefixed "composition".
class ObjectViewBase : public Message::View<Composition::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, composition, Composition::Object)
};

} // namespace Composition::Details
