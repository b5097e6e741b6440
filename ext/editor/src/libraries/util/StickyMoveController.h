#pragma once

#include "StickyArea.h"

#include <QGraphicsObject>
#include <QList>
#include <QMap>
#include <QSet>

// Drags graphics items between sticky areas with the mouse. An invisible graphics object that filters the
// scene events of the items connected to it: a left-button drag takes the item and its companions out of their
// areas, shows a placeholder where they would land, keeps companions held by other areas in step, and drops
// everything at the last target at the release.
class StickyMoveController : public QGraphicsObject
{
    Q_OBJECT

public:
    using FollowerMap = QMap<StickyArea*, QList<QGraphicsItem*>>;
    using OriginMap = QMap<QGraphicsItem*, StickyArea::StickyPoint>;

    explicit StickyMoveController(QObject* parent = nullptr);
    ~StickyMoveController() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void connectStickyArea(StickyArea* area);
    void disconnectStickyArea(StickyArea* area);
    void connectItem(QGraphicsItem* item);
    void disconnectItem(QGraphicsItem* item);
    bool dragInProgress() const;
    StickyArea* findArea(const QGraphicsItem* item) const;
    void abortDrag();
    static QRectF itemsRect(const QList<QGraphicsItem*>& items);

    // Where the dragged items would land now.
    StickyArea::StickyPoint target() const { return m_target; }
    QGraphicsItem* placeholder() const { return m_placeholder; }
    QList<QGraphicsItem*> draggedItems() const { return m_draggedItems; }
    QGraphicsItem* draggedItem() const { return m_draggedItem; }
    FollowerMap followers() const { return m_followers; }
    QList<StickyArea*> connectedAreas() const { return m_connectedAreas; }

    virtual QGraphicsItem* createPlaceholder(QGraphicsItem* parent, const QList<QGraphicsItem*>& items) const;
    virtual QList<QGraphicsItem*> itemsToMove(QGraphicsItem* item) const;
    virtual bool pointCompare(const QPointF& reference, const QPointF& a, const QPointF& b) const;
    virtual QPointF searchPointCorrection(StickyArea* area, const QPointF& point) const;
    virtual void toggleItems(const QList<QGraphicsItem*>& items, bool on);
    virtual int placeholderZValue(const StickyArea::StickyPoint& point) const;

signals:
    void dragStarted();
    void targetChanged();
    void dragFinished(QList<QGraphicsItem*> items);

protected:
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    virtual void startDrag(QGraphicsItem* item);
    virtual void dragProcess(const QPointF& position);
    virtual void finishDrag();

    StickyArea::StickyPoint findBetterPlaceholder(
        const QPointF& position, QGraphicsItem* item, const QList<QGraphicsItem*>& items) const;
    static void moveFollowedItems(const FollowerMap& followers, const OriginMap& origins, const QPointF& delta);
    static void dropFollowedItems(const FollowerMap& followers, const OriginMap& origins, const QPointF& delta);

    StickyArea* sourceArea() const { return m_sourceArea; }

private:
    void discardPlaceholder();

    bool m_busy = false;
    QList<QGraphicsItem*> m_draggedItems;
    QGraphicsItem* m_draggedItem = nullptr;
    FollowerMap m_followers;
    OriginMap m_followerOrigins;
    QSet<QGraphicsItem*> m_unmovable;
    QList<QGraphicsItem*> m_movingItems;
    QGraphicsItem* m_placeholder = nullptr;
    StickyArea* m_sourceArea = nullptr;
    QPointF m_startPos;
    StickyArea::StickyPoint m_target;
    QList<StickyArea*> m_connectedAreas;
    QPointF m_grabOffset;
    bool m_silent = false;
};
