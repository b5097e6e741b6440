#pragma once

#include <QGraphicsEffect>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>

// Paints only the part of the item inside a path that turns about a pivot: the path and the pivot are
// given in the coordinates of a reference item and taken into the item's own through `transform`; the
// path is rotated about the pivot by "angle" degrees (animatable), so a shape swept over the item
// uncovers it as the angle grows.
class GraphicsEffectClipPathRotated : public QGraphicsEffect
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)

public:
    GraphicsEffectClipPathRotated(double angle, QPainterPath const& path, QPointF const& pivot,
        QTransform const& transform, QObject* parent = nullptr);
    ~GraphicsEffectClipPathRotated() override;

    double angle() const;
    void setAngle(double angle);

    // The clipping path in item coordinates at the current angle.
    QPainterPath clipPath() const;

protected:
    void draw(QPainter* painter) override;

private:
    double m_angle = 0.0;
    QPainterPath m_path;
    QPointF m_pivot;
    QTransform m_transform;
};
