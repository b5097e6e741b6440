#pragma once

#include <QWidget>

namespace Vorlix::Util {

// Removes the focus frame that some styles draw around focused inputs.
void RemoveMacFocusBorder(QWidget* widget);

// Takes the maximize button off the window with that identifier, if it is a window of this process.
void disableWidgetZoomButton(WId windowId);

// The widget's rectangle in screen coordinates (right and bottom inclusive, as QRect has them).
QRect GetGlobalWidgetRect(QWidget const* widget);

} // namespace Vorlix::Util
