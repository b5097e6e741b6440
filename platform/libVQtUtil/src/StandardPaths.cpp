#include "libVQtUtil/StandardPaths.h"

#include <QDir>

namespace Vorlix::Util {

QString GetStandardPath(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString GetVorlixLibraryPath(const std::string& folderName)
{
    return GetStandardPath(QStandardPaths::MoviesLocation) + QLatin1Char('/') + QString::fromUtf8(folderName.c_str());
}

} // namespace Vorlix::Util
