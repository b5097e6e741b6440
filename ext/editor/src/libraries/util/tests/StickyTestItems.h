#pragma once

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

namespace StickyTest {

// A rectangle item whose bounding rectangle is exactly (0, 0, w, h) at scene position (x, y).
inline QGraphicsRectItem* box(QGraphicsScene& scene, double w, double h, double x = 0, double y = 0)
{
    auto* item = new QGraphicsRectItem(0, 0, w, h);
    item->setPen(Qt::NoPen);
    item->setBrush(Qt::gray);
    item->setPos(x, y);
    scene.addItem(item);
    return item;
}

} // namespace StickyTest
