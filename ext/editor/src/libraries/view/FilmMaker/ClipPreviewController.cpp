#include "FilmMaker/ClipPreviewController.h"

#include "Types/Image.h"

#include <Util/Scheduler.h>

#include <QEvent>

namespace FilmMaker {

ClipCollectionScene::PreviewController::PreviewController()
    : PubSub::Agent("FilmMaker::PreviewController")
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<PreviewController>>(
          this, &PreviewController::tick, TICK_INTERVAL))
{
    setFlag(QGraphicsItem::ItemHasNoContents);
    m_scheduler->schedule();
}

ClipCollectionScene::PreviewController::~PreviewController()
{
    m_scheduler.reset();
    m_hoveredItem = nullptr;
}

void ClipCollectionScene::PreviewController::addClipItem(ClipItem* tile)
{
    if (!tile)
        return;
    tile->installSceneEventFilter(this);
    addSource(tile->clip());
}

void ClipCollectionScene::PreviewController::removeClipItem(ClipItem* tile)
{
    if (!tile)
        return;
    removeSource(tile->clip());
    tile->removeSceneEventFilter(this);
    if (tile == m_hoveredItem)
        reset();
}

void ClipCollectionScene::PreviewController::reset()
{
    if (m_hoveredItem)
        m_hoveredItem->setCutawayPixmap(QPixmap());
    m_nextFrameTime = 0;
    m_hoveredItem = nullptr;
}

bool ClipCollectionScene::PreviewController::sceneEventFilter(QGraphicsItem* item, QEvent* event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneHoverEnter:
        reset();
        m_hoveredItem = dynamic_cast<ClipItem*>(item);
        break;
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneHoverLeave:
        reset();
        break;
    default:
        break;
    }
    return false;
}

void ClipCollectionScene::PreviewController::tick()
{
    // Re-armed first, so the ticks go on while nothing is hovered.
    m_scheduler->schedule();
    if (!m_hoveredItem)
        return;
    if (!m_hoveredItem->isUnderMouse()) {
        reset();
        return;
    }
    auto const& strips = connection(m_hoveredItem->clip());
    if (strips.empty())
        return;
    FilmStrip::Object const* strip = *strips.begin();
    if (!strip || strip->frames.empty())
        return;
    auto const frame = strip->frames.lower_bound(m_nextFrameTime);
    if (frame == strip->frames.end()) {
        reset();
        return;
    }
    // A frame still being rendered is tried again at the next tick.
    if (!frame->second)
        return;
    m_hoveredItem->setCutawayPixmap(*frame->second);
    auto const next = strip->frames.upper_bound(m_nextFrameTime);
    m_nextFrameTime = next == strip->frames.end() ? strip->frames.begin()->first : next->first;
}

QRectF ClipCollectionScene::PreviewController::boundingRect() const
{
    return QRectF();
}

void ClipCollectionScene::PreviewController::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

} // namespace FilmMaker
