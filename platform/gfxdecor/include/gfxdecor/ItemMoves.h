#pragma once

class QGraphicsItem;
class QGraphicsSceneMouseEvent;

namespace ItemMoves {

// Whether the mouse release `event` on `item` ends a move of it: the left button, on an item that can
// move, after the pointer left the press point (a click without a move is not a move).
bool releaseEndsMove(QGraphicsItem const& item, QGraphicsSceneMouseEvent const& event);

} // namespace ItemMoves
