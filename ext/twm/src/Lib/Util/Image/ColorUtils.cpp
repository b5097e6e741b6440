#include "Util/Image/ColorUtils.h"

namespace Vorlix::Util {

namespace {

QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value & 0xff, 2, 16, QLatin1Char('0'));
}

int hexPart(const QString& text, int position, int length)
{
    bool ok = false;
    const int value = text.mid(position, length).toInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace

QString QColorRGBAToQString(const QColor& colour)
{
    return QLatin1Char('#') + hexByte(colour.red()) + hexByte(colour.green()) + hexByte(colour.blue())
        + hexByte(colour.alpha());
}

QColor QColorRGBAFromQString(const QString& text)
{
    QColor colour;
    switch (text.size()) {
    case 4:
        colour.setRgb(hexPart(text, 1, 1), hexPart(text, 2, 1), hexPart(text, 3, 1), 255);
        break;
    case 5:
        colour.setRgb(hexPart(text, 1, 1), hexPart(text, 2, 1), hexPart(text, 3, 1), hexPart(text, 4, 1));
        break;
    case 7:
        colour.setRgb(hexPart(text, 1, 2), hexPart(text, 3, 2), hexPart(text, 5, 2), 255);
        break;
    case 9:
        colour.setRgb(hexPart(text, 1, 2), hexPart(text, 3, 2), hexPart(text, 5, 2), hexPart(text, 7, 2));
        break;
    default:
        colour.setNamedColor(text);
        break;
    }
    return colour;
}

} // namespace Vorlix::Util
