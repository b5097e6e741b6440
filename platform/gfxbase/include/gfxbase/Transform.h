#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace Vorlix::Gfx {

// The affine part of a transform read as a scale followed by a rotation and a translation
// (QTransform's order: a point is scaled, then rotated, then moved). Projective parts are kept as
// they are.

// Replaces the rotation of the transform by `degrees`, keeping its scale and its translation.
void SetRotation(QTransform& transform, qreal degrees);

// The rotation in degrees, in (-180, 180].
qreal ExtractRotation(QTransform const& transform);

// The horizontal and vertical scale factors (both positive; a mirrored transform gives a
// negative vertical factor).
QPointF ExtractScale(QTransform const& transform);

// The transform in the rectangle's own coordinates of `uniform`, a transform of the rectangle's
// uniform coordinates (0..1 across its width and height): a point of the rectangle is taken to
// uniform coordinates, mapped by `uniform` and taken back. An empty rectangle gives `uniform`.
QTransform FromUniform(QRectF const& rect, QTransform const& uniform);

} // namespace Vorlix::Gfx
