#include "libVQtUtil/Formatting.h"

#include <QCoreApplication>

namespace Vorlix::Util {

namespace {

// Up to the given decimals, without trailing zeros.
QString compact(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString FormatSampleRate(long long hertz)
{
    if (hertz >= 1000)
        return QCoreApplication::translate("Format", "%1 kHz").arg(compact(double(hertz) / 1000.0, 3));
    return QCoreApplication::translate("Format", "%1 Hz").arg(hertz);
}

QString FormatBitrate(long long bitsPerSecond)
{
    if (bitsPerSecond >= 1000000)
        return QCoreApplication::translate("Format", "%1 Mbps").arg(compact(double(bitsPerSecond) / 1e6, 2));
    if (bitsPerSecond >= 1000)
        return QCoreApplication::translate("Format", "%1 kbps").arg(compact(double(bitsPerSecond) / 1e3, 1));
    return QCoreApplication::translate("Format", "%1 bps").arg(bitsPerSecond);
}

} // namespace Vorlix::Util
