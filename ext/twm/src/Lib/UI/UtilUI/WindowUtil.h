#pragma once

class QWidget;

namespace Vorlix::TW::UI::Util {

// Shows window (restored when minimized), brings it to the front and gives it the focus; null is ignored.
void ShowRaisedWindow(QWidget* window);
// Hides window; null is ignored.
void HideWindow(QWidget* window);

} // namespace Vorlix::TW::UI::Util
