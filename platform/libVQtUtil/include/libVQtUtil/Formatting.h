#pragma once

#include <QString>

namespace Vorlix::Util {

// "44.1 kHz", "48 kHz", "800 Hz".
QString FormatSampleRate(long long hertz);
// "128 kbps", "2.5 Mbps", "900 bps".
QString FormatBitrate(long long bitsPerSecond);

} // namespace Vorlix::Util
