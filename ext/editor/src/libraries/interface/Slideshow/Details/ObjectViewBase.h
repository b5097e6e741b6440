#pragma once

#include "Message/TypedViewBase.h"
#include "Slideshow/Object.h"

namespace Slideshow::Details {

// The view of slideshows with hooks and queries prefixed "slideshow".
class ObjectViewBase : public Message::View<Slideshow::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, slideshow, Slideshow::Object)
};

} // namespace Slideshow::Details
