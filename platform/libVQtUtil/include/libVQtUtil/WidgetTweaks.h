#pragma once

#include <QMargins>
#include <QWidget>

namespace Vorlix::Util {

// Removes the focus frame that some styles draw around focused inputs.
void RemoveMacFocusBorder(QWidget* widget);

// Takes the maximize button off the window with that identifier, if it is a window of this process.
void disableWidgetZoomButton(WId windowId);
// The same for a window that may have no native window yet; none is made for it.
void disableWidgetZoomButton(QWidget* window);

// Sets the dynamic property that the style sheet selects on and applies the style again, which Qt does not do by
// itself when a property changes.
void ApplyWidgetStyle(QWidget* widget, QString const& value, char const* propertyName);

// The value of a style property set with ApplyWidgetStyle; empty when the widget has none.
QString GetWidgetStyle(QWidget* widget, char const* propertyName);

// The widget's rectangle in screen coordinates (right and bottom inclusive, as QRect has them).
QRect GetGlobalWidgetRect(QWidget const* widget);
QRect GetGlobalWidgetRect(QWidget const& widget);

// A rectangle in screen coordinates mapped into the widget's own coordinates.
QRect GetWidgetRect(QWidget const& widget, QRect const& globalRect);

// Asks the window manager to show the native window on every desktop, also after the user switches desktops.
// Does nothing off X11.
void SetWindowVisibleOnAllSpaces(WId windowId);

// Window shadows are the compositor's business on this desktop: nothing to switch.
void setHasShadow(WId windowId, bool hasShadow);

// The decoration the window manager draws around the native window (its frame extents); none when no window
// manager reports any, the window is gone, or off X11.
QMargins GetWindowFrameExtents(WId windowId);

// Drops the accessible interfaces Qt made for the widget's descendants while they were still being built: a widget
// made inside a switched-off parent is told so from the base constructor, and the interface Qt makes and keeps then
// is a plain widget's, so that a slider or a spin box reads as a bare panel. The next query makes the right ones.
void RenewAccessibleInterfaces(QWidget* root);

} // namespace Vorlix::Util
