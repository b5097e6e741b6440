#pragma once

#include "MultiLineLeveler.h"

#include <QGraphicsItem>

#include <functional>

// Graphics items span from their x position to x + the right edge of their bounding rectangle; both are read
// when compared.
template <> struct MultiLineLevelerTraits<QGraphicsItem*>
{
    static double start(QGraphicsItem* item) { return item->pos().x(); }
    static double end(QGraphicsItem* item) { return item->pos().x() + item->boundingRect().right(); }
    static bool isNull(QGraphicsItem* item) { return item == nullptr; }
    using IdentityOrder = std::less<QGraphicsItem*>;
};

using GraphicsItemLeveler = MultiLineLeveler<QGraphicsItem*>;
