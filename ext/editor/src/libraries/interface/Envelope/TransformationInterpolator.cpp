#include "Envelope/TransformationInterpolator.h"

#include "Animation/ValueTypeInterpolator.h"
#include "Transformation/Object.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cmath>

namespace Envelope {

namespace {

double normalizedDegrees(double angle)
{
    if (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    return angle;
}

struct Parts
{
    double rotation = 0; // degrees in [0, 360)
    double sx = 1;
    double sy = 1;
    double dx = 0;
    double dy = 0;
};

Parts decompose(QTransform const& matrix)
{
    Parts parts;
    parts.dx = matrix.dx();
    parts.dy = matrix.dy();
    QPointF const v = matrix.map(QPointF(1, 0)) - matrix.map(QPointF(0, 0));
    if (v.x() != 0 || v.y() != 0)
        parts.rotation = normalizedDegrees(std::atan2(v.y(), v.x()) * 180 / M_PI);
    QRectF const unit = (matrix * QTransform().rotate(-parts.rotation, Qt::ZAxis)).mapRect(QRectF(0, 0, 1, 1));
    parts.sx = unit.width();
    parts.sy = unit.height();
    return parts;
}

} // namespace

Transformation::Object TransformationInterpolator::interpolate(
    double fromStep, double toStep, double x, Transformation::Object const& from, Transformation::Object const& to)
{
    std::optional<double> const fraction = Animation::Details::fraction(fromStep, toStep, x);
    if (!fraction)
        return to;
    double const u = *fraction;

    Parts const a = decompose(from.matrix.toQTransform());
    Parts const b = decompose(to.matrix.toQTransform());

    double const turn = normalizedDegrees(normalizedDegrees(b.rotation - a.rotation) - 180) - 180;
    double const angle = normalizedDegrees(a.rotation + turn * u);
    double const sx = b.sx * u + a.sx * (1 - u);
    double const sy = b.sy * u + a.sy * (1 - u);
    double const dx = b.dx * u + a.dx * (1 - u);
    double const dy = b.dy * u + a.dy * (1 - u);

    QTransform const matrix
        = QTransform::fromScale(sx, sy) * QTransform().rotate(angle, Qt::ZAxis) * QTransform::fromTranslate(dx, dy);

    Transformation::Object result;
    result.matrix = Types::Transform::fromQTransform(matrix);
    result.opacity = static_cast<int>(u * to.opacity + (1 - u) * from.opacity + 0.5);
    return result;
}

} // namespace Envelope
