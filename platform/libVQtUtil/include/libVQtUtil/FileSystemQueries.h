#pragma once

#include <corebase/IoPath.h>

namespace Vorlix::Util {

// Whether a new file can be made in the folder: tried with a temporary file there, removed at once.
bool CanCreateFileIn(const ioPath& folder);

// Bytes this user may still write on the volume that holds the path (the nearest existing folder
// above it when the path does not exist yet); -1 when nothing there can be asked.
long long GetAvailableDiskSpace(const ioPath& path);

} // namespace Vorlix::Util
