#pragma once

#include "Capture/Audio.h"
#include "Message/TypedViewBase.h"

namespace Capture::Details {

// The view of audio capture records with hooks and queries prefixed "audio".
class AudioViewBase : public Message::View<Capture::Audio>
{
    MESSAGE_TYPED_VIEW_BASE(AudioViewBase, audio, Capture::Audio)
};

} // namespace Capture::Details
