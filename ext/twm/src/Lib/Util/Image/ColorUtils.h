#pragma once

#include <QColor>
#include <QString>

namespace Vorlix::Util {

// "#rrggbbaa" in lower-case hexadecimal.
QString QColorRGBAToQString(const QColor& colour);
// "#rgb", "#rgba" (one digit each, so 0 to 15), "#rrggbb" and "#rrggbbaa"; any other length is a Qt
// colour name. Digits that do not parse read as 0.
QColor QColorRGBAFromQString(const QString& text);

} // namespace Vorlix::Util
