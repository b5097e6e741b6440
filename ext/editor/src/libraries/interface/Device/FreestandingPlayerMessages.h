#pragma once

#include "Device/Output.h"
#include "Message/Types.h"

namespace Device {

// Asks the main window to detach its player into a free-standing window (or to take it back), for
// the video output it is routed to.
class FreestandingPlayerRequest : public Message::Types::Request<Output<Media::Video>>
{
public:
    FreestandingPlayerRequest(Output<Media::Video> const* output, bool freestanding)
        : ::Message::Types::Request<Output<Media::Video>>(const_cast<Output<Media::Video>*>(output))
        , freestanding(freestanding)
    { }

    bool freestanding;
};

// Whether the player of that video output now is free-standing.
class FreestandingPlayerNotification : public Message::Types::Notification<Output<Media::Video>>
{
public:
    FreestandingPlayerNotification(Output<Media::Video> const* output, bool freestanding)
        : ::Message::Types::Notification<Output<Media::Video>>(const_cast<Output<Media::Video>*>(output))
        , freestanding(freestanding)
    { }

    bool freestanding;
};

} // namespace Device
