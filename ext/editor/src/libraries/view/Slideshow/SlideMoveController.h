#pragma once

#include "StickyMoveController.h"

class SlideCollectionStyle;

// Drags the photo strip's tiles inside its grid.
class SlideMoveController : public StickyMoveController
{
    Q_OBJECT

public:
    SlideMoveController(SlideCollectionStyle const* style, QObject* parent);

    QGraphicsItem* createPlaceholder(QGraphicsItem* parent, QList<QGraphicsItem*> const& items) const override;
    void toggleItems(QList<QGraphicsItem*> const& items, bool on) override;
    int placeholderZValue(StickyArea::StickyPoint const& point) const override;

private:
    SlideCollectionStyle const* m_style;
};
