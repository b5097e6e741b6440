#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace Vorlix::Util {

// The kind of a top-level window, from its _NET_WM_WINDOW_TYPE (Normal when it names none we know).
enum class WindowType { Normal, Desktop, Dock, Toolbar, Menu, Utility, Splash, Dialog, Notification, Tooltip };

// One viewable top-level window of the desktop.
struct WindowInfo
{
    // The client window's id (the window carrying the program's properties, not a manager's frame).
    unsigned long id = 0;
    // The top-level window holding it in the root's stack (the manager's frame, or the client itself).
    unsigned long frame = 0;
    // The owning process, -1 when unknown.
    qint64 pid = -1;
    // _NET_WM_NAME, else WM_NAME; empty when there is none.
    QString name;
    // The class part of WM_CLASS.
    QString owner;
    // The frame in global coordinates: the client grown by _NET_FRAME_EXTENTS.
    QRect bounds;
    WindowType type = WindowType::Normal;
    bool overrideRedirect = false;
};

// What a listing asks for.
struct WindowQuery
{
    // The windows' names and classes; without them `name` and `owner` stay empty.
    bool names = true;
    // Only the windows whose bounds contain this point (global coordinates).
    std::optional<QPoint> holding;
};

// The viewable windows of the desktop, topmost first. Empty off X11. Other clients' properties are
// untrusted: they are read with a length cap, bad UTF-8 is replaced, and a window that vanishes while
// it is read is left out.
std::vector<WindowInfo> ListWindowsTopFirst(const WindowQuery& query = {});

namespace Testing {
// Called once per listing between reading the stacking order and reading the windows (null: none).
void SetWindowListHook(std::function<void()> hook);
} // namespace Testing

} // namespace Vorlix::Util
