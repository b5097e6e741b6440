#pragma once

#include <QStandardPaths>
#include <QString>

#include <string>

namespace Vorlix::Util {

// The user's folder of that kind (the XDG user folders on Linux: ~/Videos, ~/Music, ~/Pictures unless
// user-dirs.dirs says otherwise).
QString GetStandardPath(QStandardPaths::StandardLocation location);

// The product's library folder of that name, inside the user's videos folder.
QString GetVorlixLibraryPath(const std::string& folderName);

} // namespace Vorlix::Util
