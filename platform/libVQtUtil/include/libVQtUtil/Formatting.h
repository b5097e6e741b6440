#pragma once

#include <QString>

namespace Vorlix::Util {

// "44.1 kHz", "48 kHz", "800 Hz".
QString FormatSampleRate(long long hertz);
// "128 kbps", "2.5 Mbps", "900 bps".
QString FormatBitrate(long long bitsPerSecond);

// Units of FormatFileSize. AutoUnit takes the largest unit in which the size is at least 1.
enum SizeUnit : int {
    AutoUnit = 0,
    ByteUnit = 1,
    KiloByteUnit = 2,
    MegaByteUnit = 3,
    GigaByteUnit = 4,
    TeraByteUnit = 5
};

// "1.5 MB", "700 KB", "12 B": the size in the unit (an unknown one counts as AutoUnit), with kilo bytes
// to the kilobyte (1024 gives "KiB", "MiB", ...; anything else counts as 1000). A precision of 0 or
// more gives that many decimals; a negative one gives three significant digits without trailing zeros.
// Bytes never carry decimals.
QString FormatFileSize(unsigned long long bytes, int precision, int unit, int kilo);

} // namespace Vorlix::Util
