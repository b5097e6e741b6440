#pragma once

namespace Vorlix::Util {

// Hides the other programs' windows; the Linux desktops offer no such request, so it does nothing here.
void hideOtherApplications();
// Hides this program's top-level windows.
void hide();

} // namespace Vorlix::Util
