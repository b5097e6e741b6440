#pragma once

#include <corebase/IoPath.h>

#include <QString>

class QObject;
class QValidator;

namespace Vorlix::Util {

// False, with the reason, when a folder or file name holds one of : * ? " < > | (a drive prefix at the
// start aside).
bool IsThisPathValid(const QString& path, QString* reason);

// The validator of a file name (no folder part) on this system: it refuses "/" and NUL, and takes an empty
// name as intermediate. One per owner, made on first request and deleted with it; a null owner gets one
// of the process.
QValidator* GetFilenameValidator(QObject* owner);

// Shows the file in the desktop's file manager; false when that cannot be done.
bool ExploreFile(const ioPath& path);
// Moves the file or folder to the desktop's trash.
bool MoveToTrash(const ioPath& path);
// Removes a file, or a folder with its content.
bool RemoveFile(const ioPath& path);

} // namespace Vorlix::Util
