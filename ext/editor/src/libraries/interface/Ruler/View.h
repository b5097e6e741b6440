#pragma once

#include "Message/TypedViewBase.h"
#include "Ruler/Object.h"

namespace Ruler {

// The view of ruler objects with hooks and queries prefixed "ruler".
class View : public Message::View<Ruler::Object>
{
    MESSAGE_TYPED_VIEW_BASE(View, ruler, Ruler::Object)
};

} // namespace Ruler
