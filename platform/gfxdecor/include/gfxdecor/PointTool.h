#pragma once

#include <gfxdecor/AbstractTool.h>

#include <QPointer>
#include <QRectF>

class QGraphicsObject;

// One handle at a point of a target item (target coordinates), dragged within bounds (target coordinates).
class PointTool : public AbstractTool
{
    Q_OBJECT
public:
    PointTool(QGraphicsObject* target, QRectF const& bounds, QPointF const& position, QObject* parent);
    ~PointTool() override;

    QGraphicsObject* target() const;
    QRectF bounds() const;
    QPointF position() const;

public slots:
    // Moves the handle (kept inside bounds); no signal.
    void setPosition(QPointF const& position);
    void setBounds(QRectF const& bounds);

signals:
    // The user dragged the point; carries the new position in target coordinates, inside bounds.
    void positionChanged(QPointF position);

protected:
    void createHandles() override;
    void layoutHandles() override;
    void dragStarted(int index, QPointF const& scenePos) override;
    bool dragMoved(int index, QPointF const& scenePos) override;

private:
    QPointF clamped(QPointF const& position) const;

    QPointer<QGraphicsObject> m_target;
    QRectF m_bounds;
    QPointF m_position;
    QPointF m_grabOffset;
    QPointF m_startPosition;
};
