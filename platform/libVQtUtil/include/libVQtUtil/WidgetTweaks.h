#pragma once

#include <QWidget>

namespace Vorlix::Util {

// Removes the focus frame that some styles draw around focused inputs.
void RemoveMacFocusBorder(QWidget* widget);

// Takes the maximize button off the window with that identifier, if it is a window of this process.
void disableWidgetZoomButton(WId windowId);

// Sets the dynamic property that the style sheet selects on and applies the style again, which Qt does not do by
// itself when a property changes.
void ApplyWidgetStyle(QWidget* widget, QString const& value, char const* propertyName);

// The widget's rectangle in screen coordinates (right and bottom inclusive, as QRect has them).
QRect GetGlobalWidgetRect(QWidget const* widget);

} // namespace Vorlix::Util
