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

// Asks the main window to add a media file to the open project. The path must stay valid while
// the message is delivered.
class AddFile : public Message::Types::Request<Object>
{
public:
    explicit AddFile(Types::String const* path)
        : ::Message::Types::Request<Object>(globalCommandObject())
        , path(path)
    { }

    Types::String const* path;
};

// Asks the main window to show the tools page of its workspace.
class ShowToolsPage : public Message::Types::Request<Object>
{
public:
    ShowToolsPage()
        : ::Message::Types::Request<Object>(globalCommandObject())
    { }
};

// Asks the main window to store its layout and toggle its minimized state.
class Minimize : public Message::Types::Request<Object>
{
public:
    Minimize()
        : ::Message::Types::Request<Object>(globalCommandObject())
    { }
};

// Asks a minimized main window to come back as it was (maximized or normal).
class RestoreGeometry : public Message::Types::Request<Object>
{
public:
    RestoreGeometry()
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
