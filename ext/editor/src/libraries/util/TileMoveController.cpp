#include "TileMoveController.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>

TileMoveController::TileMoveController(QObject* parent)
    : StickyMoveController(parent)
{ }

QGraphicsItem* TileMoveController::createPlaceholder(QGraphicsItem* parent, QList<QGraphicsItem*> const& items) const
{
    QRectF cell;
    for (QGraphicsItem* item : items)
        cell = cell.united(QRectF(0, 0, item->boundingRect().width(), item->boundingRect().height()));
    auto* placeholder = new QGraphicsRectItem(cell, parent);
    placeholder->setBrush(QBrush(placeholderColor(), Qt::SolidPattern));
    placeholder->setPen(Qt::NoPen);
    return placeholder;
}

void TileMoveController::toggleItems(QList<QGraphicsItem*> const& items, bool on)
{
    // Lifts the dragged tiles above the others, the first highest; switching off undoes it exactly.
    int const n = items.size();
    int const sign = on ? 1 : -1;
    for (int k = 0; k < n; ++k)
        items.at(k)->setZValue(items.at(k)->zValue() + sign * (n + 50 - k));
}

int TileMoveController::placeholderZValue(StickyArea::StickyPoint const&) const
{
    return 0;
}
