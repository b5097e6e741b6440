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

// The other way round: `transform`, a transform of the rectangle's own coordinates, in the
// rectangle's uniform coordinates (a uniform point is taken into the rectangle, mapped and taken
// back). FromUniform(rect, ToUniform(rect, t)) is t. An empty rectangle gives `transform`.
QTransform ToUniform(QRectF const& rect, QTransform const& transform);

} // namespace Vorlix::Gfx
