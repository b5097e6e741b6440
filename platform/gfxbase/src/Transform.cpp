#include "gfxbase/Transform.h"

#include <QtMath>

#include <cmath>

namespace Vorlix::Gfx {

qreal ExtractRotation(QTransform const& transform)
{
    // After the scale, the first row is the rotated x axis.
    return qRadiansToDegrees(std::atan2(transform.m12(), transform.m11()));
}

QPointF ExtractScale(QTransform const& transform)
{
    qreal const sx = std::hypot(transform.m11(), transform.m12());
    if (qFuzzyIsNull(sx))
        return {0, std::hypot(transform.m21(), transform.m22())};
    qreal const determinant = transform.m11() * transform.m22() - transform.m12() * transform.m21();
    return {sx, determinant / sx};
}

void SetRotation(QTransform& transform, qreal degrees)
{
    QTransform const unrotated = transform * QTransform().rotate(-ExtractRotation(transform));
    // The rotation acts on the linear part only: the translation stays where it was.
    QTransform rotated = QTransform(unrotated.m11(), unrotated.m12(), unrotated.m21(), unrotated.m22(), 0, 0)
        * QTransform().rotate(degrees);
    transform.setMatrix(rotated.m11(), rotated.m12(), transform.m13(), rotated.m21(), rotated.m22(), transform.m23(),
        transform.m31(), transform.m32(), transform.m33());
}

namespace {

// Uniform coordinates into the rectangle's and back; the rectangle has a width and a height.
QTransform fromUniform(QRectF const& rect)
{
    return QTransform::fromScale(rect.width(), rect.height()) * QTransform::fromTranslate(rect.x(), rect.y());
}

QTransform toUniform(QRectF const& rect)
{
    return QTransform::fromTranslate(-rect.x(), -rect.y()) * QTransform::fromScale(1 / rect.width(), 1 / rect.height());
}

} // namespace

QTransform FromUniform(QRectF const& rect, QTransform const& uniform)
{
    if (rect.width() == 0 || rect.height() == 0)
        return uniform;
    return toUniform(rect) * uniform * fromUniform(rect);
}

QTransform ToUniform(QRectF const& rect, QTransform const& transform)
{
    if (rect.width() == 0 || rect.height() == 0)
        return transform;
    return fromUniform(rect) * transform * toUniform(rect);
}

} // namespace Vorlix::Gfx
