#pragma once

#include <corebase/IoPath.h>

#include <QString>

namespace Vorlix::Util {

// False, with the reason, when a folder or file name holds one of : * ? " < > | (a drive prefix at the
// start aside).
bool IsThisPathValid(const QString& path, QString* reason);

// Shows the file in the desktop's file manager; false when that cannot be done.
bool ExploreFile(const ioPath& path);
// Moves the file or folder to the desktop's trash.
bool MoveToTrash(const ioPath& path);
// Removes a file, or a folder with its content.
bool RemoveFile(const ioPath& path);

} // namespace Vorlix::Util
