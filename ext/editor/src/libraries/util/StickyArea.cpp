#include "StickyArea.h"

#include <QGraphicsItem>

#include <cmath>

StickyArea::StickyArea(QObject* parent)
    : QObject(parent)
{ }

StickyArea::~StickyArea() = default;

bool StickyArea::fuzzyEqual(double a, double b)
{
    const double absA = std::abs(a);
    const double absB = std::abs(b);
    if (absA <= 1e-12 && absB <= 1e-12)
        return true;
    return std::abs(a - b) * 1e12 <= std::min(absA, absB);
}

bool StickyArea::fuzzyEqual(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

void StickyArea::setOrigin(const QPointF& origin)
{
    if (fuzzyEqual(origin, m_origin))
        return;
    // The layout still sees the old origin; the shift then carries every item along.
    updateLayout(nullptr);
    const QPointF delta = origin - m_origin;
    for (auto it = begin(); it != end(); ++it)
        shiftItem(*it, (*it)->scenePos() + delta);
    m_origin = origin;
}

void StickyArea::shiftItem(QGraphicsItem* item, const QPointF& to)
{
    item->setPos(to);
}

void StickyArea::updateLayout(QGraphicsItem* item)
{
    if (layoutFrozen)
        return;
    updateLayoutInner(item);
    updateHeight();
}

void StickyArea::updateHeight()
{
    if (!heightTracking)
        return;
    const double h = height();
    if (!fuzzyEqual(h, m_lastHeight)) {
        m_lastHeight = h;
        emit heightChanged(h);
    }
}

void StickyArea::setGeometryHeld(bool held)
{
    if (held == m_geometryHeld)
        return;
    m_geometryHeld = held;
    geometryHoldChanged();
}

StickyArea::GeometryHold::GeometryHold(const QList<StickyArea*>& areas)
{
    for (StickyArea* area : areas) {
        if (area && !area->geometryHeld()) {
            area->setGeometryHeld(true);
            m_areas.append(area);
        }
    }
}

StickyArea::GeometryHold::~GeometryHold()
{
    for (const QPointer<StickyArea>& area : qAsConst(m_areas)) {
        if (area)
            area->setGeometryHeld(false);
    }
}

void StickyArea::setVerticalDirection(VerticalDirection direction)
{
    const VerticalDirection old = m_verticalDirection;
    m_verticalDirection = direction;
    if (old != direction)
        updateLayout(nullptr);
}

void StickyArea::insertItem(const StickyPoint& point, QGraphicsItem* item, bool placeholder)
{
    insertItemInternal(point, item);
    if (placeholder)
        placeholders.insert(item);
}

void StickyArea::moveItem(const StickyPoint& point, QGraphicsItem* item)
{
    moveItemInternal(point, item);
}

void StickyArea::removeItem(QGraphicsItem* item)
{
    removeItemInternal(item);
    placeholders.erase(item);
}

void StickyArea::clear()
{
    // Collected first: removal must not disturb the walk.
    QList<QGraphicsItem*> items;
    for (auto it = begin(); it != end(); ++it) {
        if (!items.contains(*it))
            items.append(*it);
    }
    for (QGraphicsItem* item : qAsConst(items)) {
        removeItemInternal(item);
        placeholders.erase(item);
    }
}

double StickyArea::height() const
{
    const_iterator first = begin();
    const_iterator last = end();
    if (first == last)
        return 0.0;
    double best = 0.0;
    bool found = false;
    for (auto it = first; it != last; ++it) {
        const QGraphicsItem* item = *it;
        const QRectF r = item->boundingRect();
        const double v = m_verticalDirection == TopToBottom ? item->mapToScene(r.bottomLeft()).y() - m_origin.y()
                                                            : m_origin.y() - item->mapToScene(r.topLeft()).y();
        if (!found || std::abs(v) > std::abs(best)) {
            best = v;
            found = true;
        }
    }
    return best;
}

int StickyArea::count() const
{
    return int(std::distance(begin(), end()));
}

bool StickyArea::isPlaceholder(const QGraphicsItem* item) const
{
    return placeholders.count(const_cast<QGraphicsItem*>(item)) != 0;
}

double StickyArea::width() const
{
    const_iterator first = begin();
    const_iterator last = end();
    if (first == last)
        return 0.0;
    double right = 0.0;
    bool found = false;
    for (auto it = first; it != last; ++it) {
        const QGraphicsItem* item = *it;
        const double edge = item->mapToScene(item->boundingRect().topRight()).x();
        if (!found || edge > right) {
            right = edge;
            found = true;
        }
    }
    return right - m_origin.x();
}

bool StickyArea::isAcceptable(const QList<QGraphicsItem*>&) const
{
    return true;
}

StickyArea::StickyPoint StickyArea::findStickyPoint(
    const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>&)
{
    return findStickyPoint(point, item);
}

void StickyArea::insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items)
{
    if (items.isEmpty() || !item)
        return;
    // Every member keeps its offset from the leading item and is snapped on its own.
    const QPointF delta = point.point - item->scenePos();
    for (QGraphicsItem* member : items) {
        const StickyPoint p = findStickyPoint(member->scenePos() + delta, member);
        insertItemInternal(p, member);
    }
}

void StickyArea::moveItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items)
{
    if (items.isEmpty() || !item)
        return;
    const QPointF delta = point.point - item->scenePos();
    for (QGraphicsItem* member : items) {
        const StickyPoint p = findStickyPoint(member->scenePos() + delta, member);
        moveItemInternal(p, member);
    }
}

void StickyArea::alignItems(QGraphicsItem*, QList<QGraphicsItem*>&) const
{ }

bool StickyArea::placeholderNeeded() const
{
    return true;
}

bool StickyArea::isMovingHolded(const QRectF&) const
{
    return false;
}

void StickyArea::storeKeyState()
{ }

void StickyArea::resetKeyState()
{ }

bool StickyArea::keepsItemAt(const QPointF&, QGraphicsItem*)
{
    return false;
}

double sceneX(const QGraphicsItem* item)
{
    // Sorting and searching a tape read this for every member: the scene's mapping is the dearest part. A top-level
    // item's parent is the scene, and Qt maps to it with the same product of the item's transformations and its
    // position, without copying them out for an item that has none.
    if (!item->parentItem())
        return item->mapToParent(QPointF()).x();
    return item->scenePos().x();
}

bool XOrder::operator()(QGraphicsItem* a, QGraphicsItem* b) const
{
    return sceneX(a) < sceneX(b);
}

bool YOrder::operator()(QGraphicsItem* a, QGraphicsItem* b) const
{
    return a->scenePos().y() < b->scenePos().y();
}

bool YXOrder::operator()(QGraphicsItem* a, QGraphicsItem* b) const
{
    const double ya = a->scenePos().y();
    const double yb = b->scenePos().y();
    if (ya < yb)
        return true;
    if (ya > yb)
        return false;
    return a->scenePos().x() < b->scenePos().x();
}
