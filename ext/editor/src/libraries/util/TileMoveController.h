#pragma once

#include "StickyMoveController.h"

#include <QColor>

// Drags equal tiles inside a grid: the placeholder is a plain cell of the tiles' size, and the dragged
// tiles are lifted above the others while they follow the mouse.
class TileMoveController : public StickyMoveController
{
    Q_OBJECT

public:
    explicit TileMoveController(QObject* parent);

    QGraphicsItem* createPlaceholder(QGraphicsItem* parent, QList<QGraphicsItem*> const& items) const override;
    void toggleItems(QList<QGraphicsItem*> const& items, bool on) override;
    int placeholderZValue(StickyArea::StickyPoint const& point) const override;

protected:
    // Read at each drag start, so a changed look shows in the next placeholder.
    virtual QColor placeholderColor() const = 0;
};
