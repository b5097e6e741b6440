#pragma once

#include "Command/Object.h"
#include "Message/Types.h"

namespace Types {
class String;
}

namespace Command {

// Asks the main window to open a project file. The path must stay valid while the message is
// delivered.
class OpenProject : public Message::Types::Request<Object>
{
public:
    explicit OpenProject(Types::String const* path)
        : ::Message::Types::Request<Object>(globalCommandObject())
        , path(path)
    { }

    Types::String const* path;
};

// Asks the main window to start the slideshow mode.
class StartSlideshow : public Message::Types::Request<Object>
{
public:
    StartSlideshow()
        : ::Message::Types::Request<Object>(globalCommandObject())
    { }
};

// The main window exists: commands held back until now may be sent.
class ReadyNotification : public Message::Types::Notification<Object>
{
public:
    ReadyNotification()
        : ::Message::Types::Notification<Object>(globalCommandObject())
    { }
};

} // namespace Command
