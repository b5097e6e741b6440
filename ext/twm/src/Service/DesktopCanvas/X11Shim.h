#pragma once

#include <QRect>
#include <QVector>
#include <QWidget>

// The canvas's few needs of the X server. Everything here does nothing unless the application runs on xcb.
namespace Vorlix::TW::Service::DesktopCanvas::Detail::X11 {

bool Available();
// Whether a compositing manager holds the screen's selection; true off X11, where translucency just works.
bool HasCompositor();
// An empty input shape lets every click through the window; false restores the window's own input area.
bool SetInputPassThrough(WId window, bool passThrough);
// The window shows and takes input only inside the rectangles (window pixels); null: the whole window again.
bool SetBoundingShape(WId window, const QVector<QRect>* rects);
// Puts an unmanaged top-level window right under another one (under the window manager's frame around it).
bool StackBelow(WId window, WId above);

} // namespace Vorlix::TW::Service::DesktopCanvas::Detail::X11
