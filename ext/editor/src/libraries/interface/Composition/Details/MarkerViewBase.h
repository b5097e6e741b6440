#pragma once

#include "Composition/Marker.h"
#include "Message/TypedViewBase.h"

namespace Composition::Details {

// The view of composition markers with hooks and queries prefixed "marker".
class MarkerViewBase : public Message::View<Composition::Marker>
{
    MESSAGE_TYPED_VIEW_BASE(MarkerViewBase, marker, Composition::Marker)
};

} // namespace Composition::Details
