#pragma once

#include "Message/TypedViewBase.h"
#include "Slideshow/Audio.h"

namespace Slideshow::Details {

// The view of a slideshow's music files with hooks and queries prefixed "audio".
class AudioViewBase : public Message::View<Slideshow::Audio>
{
    MESSAGE_TYPED_VIEW_BASE(AudioViewBase, audio, Slideshow::Audio)
};

} // namespace Slideshow::Details
