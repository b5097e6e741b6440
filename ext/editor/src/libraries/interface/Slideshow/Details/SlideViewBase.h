#pragma once

#include "Message/TypedViewBase.h"
#include "Slideshow/Slide.h"

namespace Slideshow::Details {

// The view of slides with hooks and queries prefixed "slide".
class SlideViewBase : public Message::View<Slideshow::Slide>
{
    MESSAGE_TYPED_VIEW_BASE(SlideViewBase, slide, Slideshow::Slide)
};

} // namespace Slideshow::Details
