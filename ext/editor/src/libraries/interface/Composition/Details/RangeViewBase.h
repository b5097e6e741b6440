#pragma once

#include "Composition/Range.h"
#include "Message/TypedViewBase.h"

namespace Composition::Details {

// The view of composition ranges with hooks and queries prefixed "range".
class RangeViewBase : public Message::View<Composition::Range>
{
    MESSAGE_TYPED_VIEW_BASE(RangeViewBase, range, Composition::Range)
};

} // namespace Composition::Details
