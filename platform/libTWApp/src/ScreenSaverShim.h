#pragma once

namespace Vorlix::App::Detail {

// Suspends or resumes the X screen saver on Qt's own display; does nothing off X11.
// Returns true when the request reached an X server.
bool SuspendScreenSaver(bool suspend);

} // namespace Vorlix::App::Detail
