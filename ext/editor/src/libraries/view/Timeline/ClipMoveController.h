#pragma once

#include "Timeline/TimelineScene.h"

#include "StickyLinksSynchronizer.h"
#include "StickyMoveController.h"

// Drags clip items between tapes: which clips travel with the pressed one, the placeholder, how drop
// points rank (a level change weighs far more than a step sideways) and how far right the tracks that
// follow the main video may go.
class TimelineScene::ClipMoveController : public StickyMoveController
{
public:
    ClipMoveController(TimelineScene* scene, QObject* parent);

    QGraphicsItem* createPlaceholder(QGraphicsItem* parent, QList<QGraphicsItem*> const& items) const override;
    QList<QGraphicsItem*> itemsToMove(QGraphicsItem* item) const override;
    bool pointCompare(QPointF const& reference, QPointF const& a, QPointF const& b) const override;
    QPointF searchPointCorrection(StickyArea* area, QPointF const& point) const override;

    double rightReachOffset() const { return m_rightReach; }
    StickyArea* dragSourceArea() const { return sourceArea(); }

protected:
    void startDrag(QGraphicsItem* item) override;
    void finishDrag() override;

private:
    void onDragStarted();
    void onDragFinished();

    TimelineScene* m_scene;
    double m_rightReach = 0;
};

// Keeps linked clips with their masters and draws the link bar between them.
class TimelineScene::ClipLinksSynchronizer : public StickyLinksSynchronizer
{
public:
    explicit ClipLinksSynchronizer(QObject* parent);

protected:
    QGraphicsItem* createLinkIndicator(QGraphicsItem* master, QGraphicsItem* slave) override;
    void updateLinkIndicator(QGraphicsItem* indicator, QGraphicsItem* master, QGraphicsItem* slave) override;
};
