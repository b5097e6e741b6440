#include "Device/DisplayOverlayImageRequest.h"

#include "Media/Video.h"

namespace Device {

DisplayOverlayImageRequest::DisplayOverlayImageRequest(Media::Video const* video, QPixmap const* image)
    : ::Message::Types::Request<Media::Video>(const_cast<Media::Video*>(video))
    , image(image)
{ }

DisplayOverlayImageRequest::~DisplayOverlayImageRequest() = default;

} // namespace Device
