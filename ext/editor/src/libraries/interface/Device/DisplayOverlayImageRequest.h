#pragma once

#include "Message/Types.h"

class QPixmap;

namespace Media {
class Video;
}

namespace Device {

// Asks the device controller to draw a picture over the first video output (null clears it).
// The picture stays the sender's; it is copied before the request returns.
class DisplayOverlayImageRequest : public ::Message::Types::Request<Media::Video>
{
public:
    DisplayOverlayImageRequest(Media::Video const* video, QPixmap const* image);
    ~DisplayOverlayImageRequest() override;

    QPixmap const* image = nullptr;
};

} // namespace Device
