#pragma once

#include "Media/Video.h"
#include "Message/TypedViewBase.h"

namespace Media::Details {

// The view of video settings with hooks and queries prefixed "video".
class VideoViewBase : public Message::View<Media::Video>
{
    MESSAGE_TYPED_VIEW_BASE(VideoViewBase, video, Media::Video)
};

} // namespace Media::Details
