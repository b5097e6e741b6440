#include "libTWUtilCommon/FileFormats.h"

namespace Vorlix::Tarnwell {

QString GetFileExtesionByFormatString(const QString& format)
{
    return format.trimmed().toLower();
}

} // namespace Vorlix::Tarnwell
