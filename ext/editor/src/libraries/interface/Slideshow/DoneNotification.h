#pragma once

#include "Message/Types.h"
#include "Slideshow/Object.h"

namespace Slideshow {

// A slideshow was written to a timeline; routed to the slideshow it was built from. Sent once per build.
class DoneNotification : public ::Message::Types::Notification<Slideshow::Object>
{
public:
    explicit DoneNotification(Slideshow::Object const* slideshow)
        : ::Message::Types::Notification<Slideshow::Object>(const_cast<Slideshow::Object*>(slideshow))
    { }
};

} // namespace Slideshow
