#pragma once

#include "Device/Output.h"
#include "Message/Types.h"

class QWidget;

namespace Device {

// Asks the main window to lend part of its player to a host widget, for the video output it is
// routed to.
class EmbeddedPlayerRequest : public Message::Types::Request<Output<Media::Video>>
{
public:
    enum PlayerPart : int { WholePlayer = 0, PlayerView = 1 };

    EmbeddedPlayerRequest(Output<Media::Video> const* output, QWidget* host, PlayerPart part)
        : ::Message::Types::Request<Output<Media::Video>>(const_cast<Output<Media::Video>*>(output))
        , host(host)
        , part(part)
    { }

    QWidget* host; // may be null
    PlayerPart part;
};

// Gives the lent player back.
class ReleaseEmbeddedPlayerRequest : public Message::Types::Request<Output<Media::Video>>
{
public:
    explicit ReleaseEmbeddedPlayerRequest(Output<Media::Video> const* output)
        : ::Message::Types::Request<Output<Media::Video>>(const_cast<Output<Media::Video>*>(output))
    { }
};

// The widget that now holds the lent player, or null when it was taken back; delivered while the
// request that caused it is being dispatched.
class EmbeddedPlayerNotification : public Message::Types::Notification<Output<Media::Video>>
{
public:
    EmbeddedPlayerNotification(Output<Media::Video> const* output, QWidget* player)
        : ::Message::Types::Notification<Output<Media::Video>>(const_cast<Output<Media::Video>*>(output))
        , player(player)
    { }

    QWidget* player;
};

} // namespace Device
