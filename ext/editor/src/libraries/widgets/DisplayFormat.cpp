#include "DisplayFormat.h"

#include <cmath>

namespace DisplayFormat {

QString choose(const QTime& time, const QStringList& formats)
{
    QString best;
    double bestLoss = 1e300;
    for (const QString& format : formats) {
        const QTime back = QTime::fromString(time.toString(format), format);
        // A format that cannot be read back would otherwise count as lossless.
        if (!back.isValid())
            continue;
        const double loss = std::abs(double(time.msecsTo(back)));
        if (loss < bestLoss) {
            bestLoss = loss;
            best = format;
        }
    }
    return best;
}

} // namespace DisplayFormat
