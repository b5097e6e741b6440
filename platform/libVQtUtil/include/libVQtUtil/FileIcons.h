#pragma once

#include <QIcon>
#include <QString>

namespace Vorlix::Util {

// The desktop's icon for the file or folder at path (a generic one when the path does not exist).
QIcon IconForFile(const QString& path);

} // namespace Vorlix::Util
