#pragma once

#include "Media/Audio.h"
#include "Message/TypedViewBase.h"

namespace Media::Details {

// The view of audio settings with hooks and queries prefixed "audio".
class AudioViewBase : public Message::View<Media::Audio>
{
    MESSAGE_TYPED_VIEW_BASE(AudioViewBase, audio, Media::Audio)
};

} // namespace Media::Details
