#pragma once

#include <corebase/IoPath.h>

namespace Vorlix::App {

// The folder that holds the application's resource files: $KLIPWERK_RESOURCES when set, else the
// program's folder.
ioPath GetPathToResources();

// Display scaling for high-resolution screens; call before the application object exists.
void HighDpiFix();

// Desktop OpenGL rather than OpenGL ES; call before the application object exists.
void UseDesktopOpenGL();

} // namespace Vorlix::App
