#pragma once

#include <QMargins>

#include <cstdint>

// The only place where this library talks to the X server, on Qt's own connection. Every function does nothing
// (and answers "unknown") unless the application runs on xcb.
namespace Vorlix::Util::Detail {

// Sets the window's desktop to "all" and adds the sticky state. Returns false when nothing could be sent
// (not on X11, or the window is gone).
bool X11ShowOnAllDesktops(std::uint32_t window);

// _NET_FRAME_EXTENTS of the window; false when it has none or is gone.
bool X11FrameExtents(std::uint32_t window, QMargins& extents);

} // namespace Vorlix::Util::Detail
