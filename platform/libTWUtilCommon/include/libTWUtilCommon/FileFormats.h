#pragma once

#include <QString>

namespace Vorlix::Tarnwell {

// The file extension (no dot, lower case) of an image format as the format lists name it: "JPG" gives "jpg".
QString GetFileExtesionByFormatString(const QString& format);

} // namespace Vorlix::Tarnwell
