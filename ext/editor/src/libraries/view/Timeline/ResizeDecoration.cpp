#include "Timeline/ResizeDecoration.h"

#include "Timeline/ItemSupport.h"

#include "StickyArea.h"
#include "StickyLinksSynchronizer.h"

#include "Utility/ScopedFlagInvert.h"

#include <libVQtUtil/CursorGuard.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <cstdlib>

namespace {

QGraphicsPixmapItem* makeHandle()
{
    auto* handle = new QGraphicsPixmapItem;
    handle->setAcceptHoverEvents(true);
    handle->setFlag(QGraphicsItem::ItemIsSelectable, false);
    handle->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    return handle;
}

} // namespace

TimelineScene::ResizeDecoration::ResizeDecoration(StickyLinksSynchronizer* synchronizer)
    : m_synchronizer(synchronizer)
    , m_left(makeHandle())
    , m_right(makeHandle())
{
    setFlag(ItemHasNoContents);
    setVisible(false);
    updateDecoration();
}

TimelineScene::ResizeDecoration::~ResizeDecoration()
{
    m_cursorGuard.reset();
    delete m_left;
    delete m_right;
}

QRectF TimelineScene::ResizeDecoration::boundingRect() const
{
    return {};
}

void TimelineScene::ResizeDecoration::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

void TimelineScene::ResizeDecoration::enableResize(ClipItem* item)
{
    if (item == m_item)
        return;
    abortResize();
    m_item = item;
    updateDecoration();
}

bool TimelineScene::ResizeDecoration::resizeInProgress() const
{
    return m_item && m_requested.border != ClipItem::NoBorder;
}

void TimelineScene::ResizeDecoration::abortResize()
{
    if (!m_item || !resizeInProgress() || !scene())
        return;
    Vorlix::Util::ScopedFlagInvert const aborting(m_aborted);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    scene()->sendEvent(m_reference.border == ClipItem::LeftBorder ? m_left : m_right, &release);
    // A release sent from inside the filter does not pass it again.
    if (resizeInProgress()) {
        m_cursorGuard.reset();
        resizeFinish();
    }
}

void TimelineScene::ResizeDecoration::updateDecoration()
{
    bool const shown = m_item != nullptr;
    for (QGraphicsPixmapItem* handle : {m_left, m_right}) {
        handle->setVisible(shown);
        handle->setCursor(shown ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
    if (!m_item)
        return;
    m_left->setZValue(m_item->zValue() + 40);
    m_right->setZValue(m_item->zValue() + 40);
    m_left->setPixmap(m_item->leftResizeHandler());
    m_right->setPixmap(m_item->rightResizeHandler());
    m_left->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    m_right->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);

    QRectF const r = m_item->mapRectToScene(m_item->paintedRect());
    double left = r.left();
    double right = r.right();
    // A lengthening trim puts the handle on the item's outer edge.
    if (m_spacerMode && m_reference.timing.duration < m_requested.timing.duration) {
        if (m_requested.border == ClipItem::RightBorder)
            right = std::max(right, m_item->sceneBoundingRect().right());
        else if (m_requested.border == ClipItem::LeftBorder)
            left = std::min(left, m_item->scenePos().x());
    }
    QTransform const viewport = TimelineItems::viewportOf(m_item);
    QRectF const device = m_left->deviceTransform(viewport).mapRect(m_left->boundingRect());
    double const half = viewport.inverted().mapRect(device).width() / 2;
    m_left->setPos(left - half, r.top());
    m_right->setPos(right - half, r.top());
}

qint64 TimelineScene::ResizeDecoration::resizeTimestamp() const
{
    if (!m_item)
        return 0;
    ClipItem::ResizeContext const c = m_item->currentContext();
    if (m_requested.border == ClipItem::LeftBorder)
        return c.timing.timestamp + c.spacing;
    return c.timing.timestamp + c.timing.duration - c.spacing;
}

TimelineScene::ClipItem::ResizeContext TimelineScene::ResizeDecoration::clipContext() const
{
    if (!m_spacerMode)
        return m_requested;
    ClipItem::ResizeContext longer
        = m_requested.timing.duration < m_reference.timing.duration ? m_reference : m_requested;
    longer.spacing = std::llabs(m_requested.timing.duration - m_reference.timing.duration);
    return longer;
}

bool TimelineScene::ResizeDecoration::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    if (m_filtering || !m_item)
        return false;
    Vorlix::Util::ScopedFlagInvert const filtering(m_filtering);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        resizeStart(watched, qint64(mouse->scenePos().x()));
        if (!resizeInProgress())
            return false;
        m_cursorGuard.reset();
        QApplication::setOverrideCursor(Qt::SizeHorCursor);
        m_cursorGuard = std::make_unique<Vorlix::Util::QtRAII::CursorGuard>(nullptr, QCursor(Qt::SizeHorCursor));
        return true;
    }
    case QEvent::GraphicsSceneMouseMove:
        if (resizeInProgress())
            resizeProcess(qint64(static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos().x()));
        return false;
    case QEvent::GraphicsSceneMouseRelease:
        if (resizeInProgress()) {
            m_cursorGuard.reset();
            resizeFinish();
        }
        return false;
    default:
        return false;
    }
}

void TimelineScene::ResizeDecoration::resizeStart(QGraphicsItem const* handle, qint64 time)
{
    if (!m_item)
        return;
    m_reference = m_item->currentContext();
    if (handle == m_left) {
        m_reference.border = ClipItem::LeftBorder;
        m_grabOffset = m_reference.timing.timestamp - time;
    } else if (handle == m_right) {
        m_reference.border = ClipItem::RightBorder;
        m_grabOffset = m_reference.timing.timestamp + m_reference.timing.duration - time;
    }
    m_requested = m_reference;
    m_item->setData(1, true);
    if (TimelineScene* owner = TimelineItems::sceneOf(m_item))
        owner->onEditStarted(true);
}

void TimelineScene::ResizeDecoration::resizeProcess(qint64 time)
{
    if (!resizeInProgress())
        return;
    m_requested = m_item->prepareResize(m_requested, m_requested.border, time + m_grabOffset);
    updateSpacing();
    m_item->applyResize(m_spacerMode ? clipContext() : m_requested);
    updateDecoration();
    if (TimelineScene* owner = TimelineItems::sceneOf(m_item))
        owner->onEditProgress(resizeTimestamp());
}

void TimelineScene::ResizeDecoration::updateSpacing()
{
    Timeline::ClipTiming const t = m_item->timing();
    if (t.track == TrackTypes::MainVideo) {
        m_spacerMode = m_requested.border == ClipItem::LeftBorder
            || (m_requested.border == ClipItem::RightBorder
                && m_requested.timing.duration < m_reference.timing.duration);
        return;
    }
    StickyArea* area = m_synchronizer ? m_synchronizer->findArea(m_item) : nullptr;
    if (!area) {
        m_spacerMode = false;
        return;
    }
    StickyArea::StickyPoint const point
        = area->findStickyPoint(QPointF(double(m_requested.timing.timestamp), m_item->scenePos().y()), m_item);
    qint64 const accepted = qint64(point.point.x());
    // The reference jumps once, when the request first leaves the places the track accepts.
    if (!m_spacerMode && m_requested.timing.timestamp != accepted)
        m_reference = m_item->prepareResize(m_reference, m_requested.border, accepted);
    m_spacerMode = m_requested.timing.timestamp != accepted;
}

void TimelineScene::ResizeDecoration::resizeFinish()
{
    if (!m_item)
        return;
    if (m_spacerMode)
        m_item->applyResize(m_requested);
    m_item->finishResize();
    ClipItem::ResizeContext const c = m_item->currentContext();
    ClipItem::ResizeBorder const border = m_requested.border;
    m_spacerMode = false;
    m_requested.border = ClipItem::NoBorder;
    m_grabOffset = 0;
    m_item->setData(1, false);
    qint64 const position = border == ClipItem::LeftBorder ? c.timing.timestamp + c.spacing
                                                           : c.timing.timestamp + c.timing.duration - c.spacing;
    if (TimelineScene* owner = TimelineItems::sceneOf(m_item))
        owner->onEditFinished(position, !m_aborted);
    updateDecoration();
}

QVariant TimelineScene::ResizeDecoration::itemChange(GraphicsItemChange change, QVariant const& value)
{
    if (change == ItemSceneChange) {
        for (QGraphicsPixmapItem* handle : {m_left, m_right}) {
            handle->removeSceneEventFilter(this);
            if (scene())
                scene()->removeItem(handle);
        }
    } else if (change == ItemSceneHasChanged && scene()) {
        for (QGraphicsPixmapItem* handle : {m_left, m_right}) {
            scene()->addItem(handle);
            handle->installSceneEventFilter(this);
        }
    }
    return QGraphicsItem::itemChange(change, value);
}
