#include <gfxdecor/ItemMoves.h>

#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace ItemMoves {

bool releaseEndsMove(QGraphicsItem const& item, QGraphicsSceneMouseEvent const& event)
{
    if (event.button() != Qt::LeftButton || !(item.flags() & QGraphicsItem::ItemIsMovable))
        return false;
    QPointF const moved = event.scenePos() - event.buttonDownScenePos(Qt::LeftButton);
    return std::abs(moved.x()) > 1e-12 || std::abs(moved.y()) > 1e-12;
}

} // namespace ItemMoves
