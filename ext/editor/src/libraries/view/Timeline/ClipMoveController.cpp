#include "Timeline/ClipMoveController.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/TimelineGraphicsView.h"

#include "Timeline/Clip.h"
#include "Timeline/ClipOrder.h"
#include "Timeline/Object.h"

#include <QGraphicsScene>

#include <algorithm>

namespace {

Timeline::Clip const* clipOf(QGraphicsItem const* item)
{
    auto const* clipItem = dynamic_cast<TimelineScene::ClipItem const*>(item);
    return clipItem ? clipItem->clip() : nullptr;
}

} // namespace

TimelineScene::ClipMoveController::ClipMoveController(TimelineScene* scene, QObject*)
    : StickyMoveController(nullptr)
    , m_scene(scene)
{
    connect(this, &StickyMoveController::dragStarted, this, &ClipMoveController::onDragStarted, Qt::DirectConnection);
    connect(this, &StickyMoveController::dragFinished, this, &ClipMoveController::onDragFinished, Qt::DirectConnection);
}

QList<QGraphicsItem*> TimelineScene::ClipMoveController::itemsToMove(QGraphicsItem* pressed) const
{
    QList<QGraphicsItem*> const all = StickyMoveController::itemsToMove(pressed);
    if (all.isEmpty())
        return all;
    TrackTypes::TrackType const dragTrack = m_scene->tapeTrack(findArea(pressed));
    StickyLinksSynchronizer const* links = m_scene->linksSynchronizer();
    QList<QGraphicsItem*> result;
    auto const add = [&result](QGraphicsItem* item) {
        if (!result.contains(item))
            result.append(item);
    };
    for (QGraphicsItem* item : all) {
        TrackTypes::TrackType const track = m_scene->tapeTrack(findArea(item));
        switch (track) {
        case TrackTypes::MainVideo:
        case TrackTypes::OverlayVideo:
            // Only the pressed clip's video track moves, with its linked clips; its own sound follows it anyway.
            if (track != dragTrack)
                break;
            if (links) {
                for (QGraphicsItem* slave : links->slaves(item)) {
                    if (m_scene->tapeTrack(findArea(slave)) != TrackTypes::VideoAudio)
                        add(slave);
                }
            }
            add(item);
            break;
        case TrackTypes::VideoAudio:
            if (dragTrack == TrackTypes::VideoAudio && item == pressed)
                add(item);
            break;
        default:
            add(item);
            break;
        }
    }
    Timeline::Object const* model = m_scene->timeline();
    if (model) {
        auto const timingOf = [model](QGraphicsItem* item, Timeline::ClipTiming& timing) {
            Timeline::Clip const* clip = clipOf(item);
            auto const found = clip ? model->clips.find(clip) : model->clips.end();
            if (found == model->clips.end())
                return false;
            timing = found->second;
            return true;
        };
        std::stable_sort(result.begin(), result.end(), [&](QGraphicsItem* a, QGraphicsItem* b) {
            Timeline::ClipTiming ta;
            Timeline::ClipTiming tb;
            if (!timingOf(a, ta) || !timingOf(b, tb))
                return false;
            return Timeline::ClipTimingOrder()(ta, tb);
        });
    }
    return result;
}

QGraphicsItem* TimelineScene::ClipMoveController::createPlaceholder(
    QGraphicsItem* parent, QList<QGraphicsItem*> const& items) const
{
    if (items.isEmpty())
        return nullptr;
    Timeline::Object const* model = m_scene->timeline();
    Timeline::Clip const* first = clipOf(items.first());
    double left = items.first()->scenePos().x();
    if (model && first && model->clips.count(first))
        left = double(model->clips.at(first).timestamp);
    double right = items.first()->mapRectToScene(items.first()->boundingRect()).right();
    double top = items.first()->scenePos().y();
    double bottom = items.first()->mapRectToScene(items.first()->boundingRect()).bottom();
    for (QGraphicsItem* item : items) {
        QRectF const bounds = item->mapRectToScene(item->boundingRect());
        left = std::min(left, item->scenePos().x());
        right = std::max(right, bounds.right());
        top = std::min(top, item->scenePos().y());
        bottom = std::max(bottom, bounds.bottom());
    }
    return new PlaceholderItem(QRectF(0, 0, right - left, bottom - top), parent);
}

bool TimelineScene::ClipMoveController::pointCompare(QPointF const& reference, QPointF const& a, QPointF const& b) const
{
    // A level change weighs two hundred times a step sideways.
    auto const distance = [](QPointF const& from, QPointF const& to) {
        double const dx = to.x() - from.x();
        double const dy = to.y() - from.y();
        return dx * dx + 200 * dy * dy;
    };
    if (TimelineGraphicsView const* view = m_scene->view()) {
        QPointF const r = view->mapFromScene(reference);
        return distance(r, view->mapFromScene(a)) < distance(r, view->mapFromScene(b));
    }
    return distance(reference, a) < distance(reference, b);
}

QPointF TimelineScene::ClipMoveController::searchPointCorrection(StickyArea* area, QPointF const& point) const
{
    TrackTypes::TrackType const track = m_scene->tapeTrack(area);
    if (track == TrackTypes::NoTrack || track == TrackTypes::MainVideo || track == TrackTypes::Music)
        return point;
    StickyArea* main = m_scene->trackInfo(TrackTypes::MainVideo).tape;
    double const limit = (main ? main->width() : 0.0) - m_rightReach - 10;
    return QPointF(std::min(point.x(), limit), point.y());
}

void TimelineScene::ClipMoveController::startDrag(QGraphicsItem* item)
{
    m_scene->restoreMoveNotifications();
    StickyMoveController::startDrag(item);
    QList<QGraphicsItem*> const dragged = draggedItems();
    if (dragged.isEmpty() || !item)
        return;
    QGraphicsItem* rightmost = dragged.first();
    for (QGraphicsItem* member : dragged) {
        if (XOrder()(rightmost, member))
            rightmost = member;
    }
    m_rightReach = rightmost->scenePos().x() - item->scenePos().x();
}

void TimelineScene::ClipMoveController::finishDrag()
{
    StickyMoveController::finishDrag();
    m_rightReach = 0;
}

void TimelineScene::ClipMoveController::onDragStarted()
{
    StickyLinksSynchronizer* links = m_scene->linksSynchronizer();
    if (!links)
        return;
    // Slaves dragged along with their master are not snapped back.
    for (QGraphicsItem* item : draggedItems())
        links->ignoreRestore(item);
    FollowerMap const following = followers();
    for (auto it = following.cbegin(); it != following.cend(); ++it) {
        for (QGraphicsItem* item : it.value())
            links->ignoreRestore(item);
    }
}

void TimelineScene::ClipMoveController::onDragFinished()
{
    if (StickyLinksSynchronizer* links = m_scene->linksSynchronizer())
        links->storeLinks();
}

TimelineScene::ClipLinksSynchronizer::ClipLinksSynchronizer(QObject* parent)
    : StickyLinksSynchronizer(parent)
{ }

QGraphicsItem* TimelineScene::ClipLinksSynchronizer::createLinkIndicator(QGraphicsItem* master, QGraphicsItem* slave)
{
    auto* link = new LinkItem(slave);
    if (QGraphicsScene* scene = slave->scene()) {
        scene->addItem(link);
        link->setPixelUnits(TimelineItems::itemSizeOf(link, QSizeF(1, 1)));
    }
    link->updateLink(master);
    return link;
}

void TimelineScene::ClipLinksSynchronizer::updateLinkIndicator(
    QGraphicsItem* indicator, QGraphicsItem* master, QGraphicsItem* slave)
{
    if (!indicator || !master || !slave)
        return;
    // Every slave a ripple moves updates its bar: told apart by its type, not by a cast.
    if (indicator->type() == LinkItem::Type)
        static_cast<LinkItem*>(indicator)->updateLink(master);
}
