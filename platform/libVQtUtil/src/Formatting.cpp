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

QString FormatFileSize(unsigned long long bytes, int precision, int unit, int kilo)
{
    const bool binary = kilo == 1024;
    const double base = binary ? 1024.0 : 1000.0;
    static const char* const decimalNames[] = {"%1 B", "%1 KB", "%1 MB", "%1 GB", "%1 TB"};
    static const char* const binaryNames[] = {"%1 B", "%1 KiB", "%1 MiB", "%1 GiB", "%1 TiB"};
    constexpr int largest = TeraByteUnit - ByteUnit;

    int power = 0;
    if (unit >= ByteUnit && unit <= TeraByteUnit) {
        power = unit - ByteUnit;
    } else {
        for (double rest = double(bytes); rest >= base && power < largest; rest /= base)
            ++power;
    }
    double value = double(bytes);
    for (int i = 0; i < power; ++i)
        value /= base;

    QString number;
    if (power == 0) {
        number = QString::number(bytes);
    } else if (precision >= 0) {
        number = QString::number(value, 'f', precision);
    } else {
        const int decimals = value >= 100.0 ? 0 : value >= 10.0 ? 1 : 2;
        number = compact(value, decimals);
    }
    return QCoreApplication::translate("Format", (binary ? binaryNames : decimalNames)[power]).arg(number);
}

} // namespace Vorlix::Util
