#include "gfxbase/GraphicsEffectClipPathRotated.h"

#include <QPainter>

GraphicsEffectClipPathRotated::GraphicsEffectClipPathRotated(
    double angle, QPainterPath const& path, QPointF const& pivot, QTransform const& transform, QObject* parent)
    : QGraphicsEffect(parent)
    , m_angle(angle)
    , m_path(path)
    , m_pivot(pivot)
    , m_transform(transform)
{ }

GraphicsEffectClipPathRotated::~GraphicsEffectClipPathRotated() = default;

double GraphicsEffectClipPathRotated::angle() const
{
    return m_angle;
}

void GraphicsEffectClipPathRotated::setAngle(double angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    update();
}

QPainterPath GraphicsEffectClipPathRotated::clipPath() const
{
    QTransform const turn = QTransform::fromTranslate(-m_pivot.x(), -m_pivot.y()) * QTransform().rotate(m_angle)
        * QTransform::fromTranslate(m_pivot.x(), m_pivot.y());
    return (turn * m_transform).map(m_path);
}

void GraphicsEffectClipPathRotated::draw(QPainter* painter)
{
    QPainterPath const path = clipPath();
    if (path.isEmpty())
        return;
    painter->save();
    painter->setClipPath(path, Qt::IntersectClip);
    drawSource(painter);
    painter->restore();
}
