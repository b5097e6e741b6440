#pragma once

#include "StickyListArea.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

// Items flowing in rows (or columns) that wrap at a set width (or height).
class StickyGrid : public StickyListArea
{
    Q_OBJECT

public:
    enum Direction {
        Vertical = 0, // top to bottom in columns that wrap at the grid height
        Horizontal = 1 // left to right in rows that wrap at the grid width
    };

    explicit StickyGrid(QObject* parent = nullptr);

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);
    void setWidth(double width);
    void setHeight(double height);
    double gridHeight() const { return m_gridHeight; }
    QPointF spacing() const { return m_spacing; }
    void setSpacing(const QPointF& spacing);
    double width() const override;
    QRectF rect() const;
    QSizeF size() const;
    void sortItems(const std::function<bool(QGraphicsItem*, QGraphicsItem*)>& before);
    // As removeItem for each, in one pass over the list.
    void removeItems(const QSet<QGraphicsItem*>& gone);

    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& items) const override;

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;

private:
    Direction m_direction = Horizontal;
    double m_gridWidth = -1.0;
    double m_gridHeight = -1.0;
    QPointF m_spacing;
};
