#include "StickyMoveController.h"

#include "Utility/ScopedFlagInvert.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>

namespace {

double squaredDistance(const QPointF& a, const QPointF& b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

StickyMoveController::StickyMoveController(QObject* parent)
    : QGraphicsObject(nullptr)
{
    setParent(parent);
    setVisible(false);
    setFlag(QGraphicsItem::ItemHasNoContents, true);
}

StickyMoveController::~StickyMoveController() = default;

QRectF StickyMoveController::boundingRect() const
{
    return QRectF(0, 0, 0, 0);
}

void StickyMoveController::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{ }

void StickyMoveController::connectStickyArea(StickyArea* area)
{
    if (area && !m_connectedAreas.contains(area))
        m_connectedAreas.append(area);
}

void StickyMoveController::disconnectStickyArea(StickyArea* area)
{
    m_connectedAreas.removeAll(area);
}

void StickyMoveController::connectItem(QGraphicsItem* item)
{
    if (item)
        item->installSceneEventFilter(this);
}

void StickyMoveController::disconnectItem(QGraphicsItem* item)
{
    if (item)
        item->removeSceneEventFilter(this);
}

bool StickyMoveController::dragInProgress() const
{
    return !m_draggedItems.isEmpty() && m_draggedItem;
}

StickyArea* StickyMoveController::findArea(const QGraphicsItem* item) const
{
    for (StickyArea* area : m_connectedAreas) {
        if (area->contains(item))
            return area;
    }
    return nullptr;
}

QRectF StickyMoveController::itemsRect(const QList<QGraphicsItem*>& items)
{
    QRectF united;
    for (QGraphicsItem* item : items)
        united = united.united(item->sceneBoundingRect());
    return united;
}

QGraphicsItem* StickyMoveController::createPlaceholder(QGraphicsItem* parent, const QList<QGraphicsItem*>& items) const
{
    double w = -1.0;
    double h = -1.0;
    for (QGraphicsItem* item : items) {
        const QRectF r = item->boundingRect();
        w += r.width();
        h = std::max(h, r.height());
    }
    auto* placeholder = new QGraphicsRectItem(0, 0, w, h, parent);
    placeholder->setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    return placeholder;
}

QList<QGraphicsItem*> StickyMoveController::itemsToMove(QGraphicsItem* item) const
{
    if (!scene())
        return {item};
    QList<QGraphicsItem*> items = scene()->selectedItems();
    if (!items.contains(item))
        items.append(item);
    return items;
}

bool StickyMoveController::pointCompare(const QPointF& reference, const QPointF& a, const QPointF& b) const
{
    return squaredDistance(a, reference) < squaredDistance(b, reference);
}

QPointF StickyMoveController::searchPointCorrection(StickyArea*, const QPointF& point) const
{
    return point;
}

void StickyMoveController::toggleItems(const QList<QGraphicsItem*>& items, bool on)
{
    for (QGraphicsItem* item : items) {
        item->setZValue(item->zValue() + (on ? 60 : -60));
        item->setOpacity(item->opacity() + (on ? -0.5 : 0.5));
    }
}

int StickyMoveController::placeholderZValue(const StickyArea::StickyPoint& point) const
{
    return (point.area ? point.area->count() : 0) + 1;
}

bool StickyMoveController::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
        if (dragInProgress())
            finishDrag();
        return false;
    case QEvent::GraphicsSceneMouseMove: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (watched->data(1).toBool() || !(mouse->buttons() & Qt::LeftButton))
            return false;
        if (dragInProgress()) {
            if (watched == m_draggedItem)
                dragProcess(mouse->scenePos() - m_grabOffset);
            return false;
        }
        const QPoint moved = mouse->screenPos() - mouse->buttonDownScreenPos(Qt::LeftButton);
        // Swallowed so that the item does not move before the drag begins.
        if (moved.manhattanLength() <= QApplication::startDragDistance())
            return true;
        m_sourceArea = findArea(watched);
        if (!m_sourceArea)
            return false; // only items of connected areas are dragged
        startDrag(watched);
        if (dragInProgress())
            m_grabOffset = mouse->buttonDownScenePos(Qt::LeftButton) - watched->sceneBoundingRect().topLeft();
        return false;
    }
    default:
        return false;
    }
}

void StickyMoveController::startDrag(QGraphicsItem* item)
{
    if (m_busy)
        return;
    const Vorlix::Util::ScopedFlagInvert busy(m_busy);

    if (!m_sourceArea)
        m_sourceArea = findArea(item);
    if (!m_sourceArea)
        return;
    const QList<QGraphicsItem*> all = itemsToMove(item);
    if (all.isEmpty())
        return;

    QList<QGraphicsItem*> dragged;
    for (QGraphicsItem* member : all) {
        if (m_sourceArea->contains(member))
            dragged.append(member);
    }
    if (dragged.isEmpty())
        return;
    m_draggedItems = dragged;

    m_startPos = item->scenePos();
    m_sourceArea->alignItems(item, m_draggedItems);

    for (QGraphicsItem* member : all) {
        if (m_draggedItems.contains(member))
            continue;
        if (StickyArea* area = findArea(member)) {
            m_followers[area].append(member);
            m_followerOrigins[member] = area->itemPoint(member);
        }
    }

    if (scene()) {
        const QList<QGraphicsItem*> selected = scene()->selectedItems();
        for (QGraphicsItem* member : selected) {
            if (!m_draggedItems.contains(member) && (member->flags() & QGraphicsItem::ItemIsMovable)) {
                member->setFlag(QGraphicsItem::ItemIsMovable, false);
                m_unmovable.insert(member);
            }
        }
    }

    m_target = m_sourceArea->itemPoint(m_draggedItems.first());
    for (QGraphicsItem* member : qAsConst(m_draggedItems))
        m_sourceArea->removeItem(member);
    for (auto it = m_followers.begin(); it != m_followers.end(); ++it)
        it.key()->layoutFrozen = true;

    m_movingItems = m_draggedItems;
    for (auto it = m_followerOrigins.cbegin(); it != m_followerOrigins.cend(); ++it)
        m_movingItems.append(it.key());
    toggleItems(m_movingItems, true);

    if (m_target.area && m_target.area->placeholderNeeded()) {
        m_placeholder = createPlaceholder(item->parentItem(), m_draggedItems);
        if (m_placeholder) {
            if (item->scene() && m_placeholder->scene() != item->scene())
                item->scene()->addItem(m_placeholder);
            m_sourceArea->insertItem(m_target, m_placeholder, true);
        }
    }

    m_draggedItem = item;
    m_sourceArea->updateLayout(nullptr);
    emit dragStarted();
}

void StickyMoveController::dragProcess(const QPointF& position)
{
    if (m_busy || !m_draggedItem)
        return;
    const Vorlix::Util::ScopedFlagInvert busy(m_busy);

    const StickyArea::StickyPoint p = findBetterPlaceholder(position, m_draggedItem, m_draggedItems);
    StickyArea* oldArea = m_target.area;
    StickyArea* newArea = p.area;
    QList<StickyArea*> changed;
    auto markChanged = [&changed](StickyArea* area) {
        if (area && !changed.contains(area))
            changed.append(area);
    };

    if (m_placeholder) {
        if (newArea && newArea->placeholderNeeded()) {
            m_placeholder->setZValue(placeholderZValue(p));
            if (oldArea == newArea) {
                newArea->moveItem(p, m_placeholder);
                markChanged(newArea);
            } else {
                if (oldArea)
                    oldArea->removeItem(m_placeholder);
                newArea->insertItem(p, m_placeholder, true);
                markChanged(newArea);
                markChanged(oldArea);
            }
        } else if (newArea) {
            if (oldArea)
                oldArea->removeItem(m_placeholder);
            discardPlaceholder();
            markChanged(oldArea);
        }
    } else if (newArea && newArea->placeholderNeeded()) {
        m_placeholder = createPlaceholder(m_draggedItem->parentItem(), m_draggedItems);
        if (m_placeholder) {
            QGraphicsScene* itemScene = m_draggedItem->scene();
            if (itemScene && m_placeholder->scene() != itemScene)
                itemScene->addItem(m_placeholder);
            newArea->insertItem(p, m_placeholder, true);
            markChanged(newArea);
        }
    }

    for (StickyArea* area : qAsConst(changed))
        area->updateLayout(nullptr);

    moveFollowedItems(m_followers, m_followerOrigins, m_draggedItem->scenePos() - m_startPos);

    if (newArea)
        m_target = m_placeholder ? newArea->itemPoint(m_placeholder) : p;
    if (oldArea != newArea && newArea)
        emit targetChanged();
}

StickyArea::StickyPoint StickyMoveController::findBetterPlaceholder(
    const QPointF& position, QGraphicsItem* item, const QList<QGraphicsItem*>& items) const
{
    if (StickyArea* holder = m_target.area) {
        // An area can keep a drag as long as the dragged items stay within its reach.
        if (holder->isMovingHolded(itemsRect(m_draggedItems)))
            return holder->findStickyPoint(searchPointCorrection(holder, position), item, items);
    }

    bool found = false;
    StickyArea::StickyPoint best;
    for (StickyArea* area : m_connectedAreas) {
        if (!area->isAcceptable(m_draggedItems))
            continue;
        const StickyArea::StickyPoint candidate
            = area->findStickyPoint(searchPointCorrection(area, position), item, items);
        // Ties keep the area connected first.
        if (!found || pointCompare(position, candidate.point, best.point)) {
            best = candidate;
            found = true;
        }
    }
    // Nowhere to go: stay where the drag is.
    return found ? best : m_target;
}

void StickyMoveController::moveFollowedItems(
    const FollowerMap& followers, const OriginMap& origins, const QPointF& delta)
{
    for (auto it = followers.cbegin(); it != followers.cend(); ++it) {
        StickyArea* area = it.key();
        const QList<QGraphicsItem*>& list = it.value();
        if (list.isEmpty())
            continue;
        for (QGraphicsItem* member : list)
            member->setPos(origins.value(member).point + delta);
        QGraphicsItem* first = list.first();
        const StickyArea::StickyPoint p = area->findStickyPoint(origins.value(first).point + delta, first, list);
        area->moveItems(p, first, list);
        area->updateLayout(nullptr);
    }
}

void StickyMoveController::dropFollowedItems(
    const FollowerMap& followers, const OriginMap& origins, const QPointF& delta)
{
    for (auto it = followers.cbegin(); it != followers.cend(); ++it)
        it.key()->layoutFrozen = false;
    moveFollowedItems(followers, origins, delta);
}

void StickyMoveController::discardPlaceholder()
{
    if (!m_placeholder)
        return;
    if (QGraphicsScene* placeholderScene = m_placeholder->scene())
        placeholderScene->removeItem(m_placeholder);
    delete m_placeholder;
    m_placeholder = nullptr;
}

void StickyMoveController::finishDrag()
{
    if (m_busy)
        return;
    const Vorlix::Util::ScopedFlagInvert busy(m_busy);
    StickyArea* targetArea = m_target.area;

    toggleItems(m_movingItems, false);
    for (QGraphicsItem* item : qAsConst(m_unmovable))
        item->setFlag(QGraphicsItem::ItemIsMovable, true);

    const QList<QGraphicsItem*> dragged = m_draggedItems;
    const OriginMap origins = m_followerOrigins;
    const FollowerMap followers = m_followers;
    m_draggedItems.clear();
    m_followerOrigins.clear();
    m_followers.clear();

    // The dropped items go in while the placeholder still holds its place.
    if (targetArea && m_draggedItem) {
        targetArea->insertItems(m_target, m_draggedItem, dragged);
        targetArea->updateLayout(nullptr);
    }
    if (m_placeholder) {
        if (targetArea) {
            targetArea->removeItem(m_placeholder);
            targetArea->updateLayout(nullptr);
        }
        discardPlaceholder();
    }

    dropFollowedItems(followers, origins, m_draggedItem ? m_draggedItem->scenePos() - m_startPos : QPointF());

    m_unmovable.clear();
    m_movingItems.clear();
    m_sourceArea = nullptr;
    m_draggedItem = nullptr;
    m_grabOffset = QPointF(0, 0);

    if (!m_silent)
        emit dragFinished(dragged);
}

void StickyMoveController::abortDrag()
{
    if (!dragInProgress() || !scene())
        return;
    const Vorlix::Util::ScopedFlagInvert silent(m_silent);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    scene()->sendEvent(m_draggedItem, &release);
    // An item that was never connected does not pass the release through our filter.
    if (dragInProgress())
        finishDrag();
}
