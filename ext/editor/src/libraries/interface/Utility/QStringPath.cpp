#include "Utility/QStringPath.h"

#include <corebase/IoPathQt.h>

namespace Vorlix::Util {

Vorlix::ioPath& innerFrom(Vorlix::ioPath& path, QString const& text)
{
    return path.innerFrom(text);
}

Vorlix::ioPath pathFromQString(QString const& text)
{
    Vorlix::ioPath path;
    return path.innerFrom(text);
}

} // namespace Vorlix::Util
