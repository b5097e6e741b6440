#pragma once

#include <QSizeF>
#include <QTransform>

namespace Vorlix::Gfx {

// The scaling that maps a scene of size `from` onto a scene of size `to`, both anchored at the origin.
// A dimension of `from` that is 0 or not finite gives the factor 1, so the result is always invertible
// when `to` has no zero dimension.
QTransform RescaleTransform(QSizeF const& from, QSizeF const& to);

} // namespace Vorlix::Gfx
