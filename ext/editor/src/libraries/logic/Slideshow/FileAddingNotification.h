#pragma once

#include "Message/Types.h"
#include "Slideshow/Object.h"

namespace Media {
class File;
}

namespace Slideshow {

// A music file of a slideshow was handed to the media controller; routed to the slideshow, so that the
// wizard can watch the file and report a failure to open it.
class FileAddingNotification : public ::Message::Types::Notification<Slideshow::Object>
{
public:
    FileAddingNotification(Slideshow::Object const* slideshow, Media::File const* file)
        : ::Message::Types::Notification<Slideshow::Object>(const_cast<Slideshow::Object*>(slideshow))
        , file(file)
    { }

    Media::File const* file;
};

} // namespace Slideshow
