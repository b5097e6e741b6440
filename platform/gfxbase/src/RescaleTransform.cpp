#include "gfxbase/RescaleTransform.h"

#include <cmath>

namespace Vorlix::Gfx {

namespace {

qreal factor(qreal from, qreal to)
{
    if (from == 0.0 || !std::isfinite(from) || !std::isfinite(to))
        return 1.0;
    return to / from;
}

} // namespace

QTransform RescaleTransform(QSizeF const& from, QSizeF const& to)
{
    return QTransform::fromScale(factor(from.width(), to.width()), factor(from.height(), to.height()));
}

} // namespace Vorlix::Gfx
