#pragma once

#include <QString>

namespace Vorlix::Util {

// Shows the file selected in the desktop's file manager, or, when that cannot be asked for, opens its
// folder. The path is handed over as a single argument, never through a shell.
bool ExploreSingleFile(const QString& path);

} // namespace Vorlix::Util
