#pragma once

#include <QRect>

class QWidget;

namespace Vorlix::Tarnwell {

// The window's outer rectangle in screen coordinates: its client area plus the decoration the window manager
// reports around it. A window without decoration (no window manager, or not yet shown) gives its client area.
QRect GetWindowFrameGeometry(QWidget* window);

// The frame together with whatever the desktop draws outside it; encloses GetWindowFrameGeometry. Shadows are
// the compositor's here, so nothing lies outside the frame.
QRect GetExtendedWindowFrameGeometry(QWidget* window);

// One desktop spans every screen here; no screen has desktops of its own.
bool ScreensHaveSeparateSpaces();

enum class AccessibilityType : int
{
    Events = 1,
};

// Whether the accessibility interface can be used: its bus runs on the session bus.
bool IsAccessibilityEventsAccessGranted(AccessibilityType type);

// Height of the strip at the top of the primary screen that windows cannot use (a desktop panel); 0 when none.
int GetMenuBarHeight();

// Whether the rectangle meets that strip.
bool DoesRectIntersectMenuBar(QRect const& rect);
// The same for a strip of the given height at the top of the given screen rectangle.
bool DoesRectIntersectMenuBar(QRect const& rect, QRect const& screen, int menuBarHeight);

} // namespace Vorlix::Tarnwell
