#include "Timeline/TapeItem.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/ClipItemKinds.h"
#include "Timeline/ClipMoveController.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TrackHeaderItem.h"

#include "Timeline/Clip.h"

#include <algorithm>
#include <utility>

template <class Area>
TimelineScene::TapeItem<Area>::TapeItem(TimelineScene* scene, int kinds, TrackTypes::TrackType track, QObject* parent)
    : Area(parent)
    , m_scene(scene)
    , m_kinds(kinds)
    , m_track(track)
{ }

template <class Area> bool TimelineScene::TapeItem<Area>::accepts(QGraphicsItem const* item) const
{
    auto const* clipItem = ClipItem::of(item);
    return clipItem && clipItem->clip() && (int(clipItem->clip()->type) & m_kinds) != 0;
}

template <class Area> bool TimelineScene::TapeItem<Area>::isAcceptable(QList<QGraphicsItem*> const& items) const
{
    if (m_track != TrackTypes::MainVideo && m_track != TrackTypes::Music) {
        // Everything else needs a video clip on the main track.
        StickyArea* main = m_scene->trackInfo(TrackTypes::MainVideo).tape;
        if (!main || main->count() == 0)
            return false;
        ClipMoveController const* mover = m_scene->moveController();
        if (mover && mover->dragInProgress() && mover->dragSourceArea() == main && main->count() == 1
            && dynamic_cast<PlaceholderItem*>(*main->begin()))
            return false;
    }
    if (!Area::isAcceptable(items))
        return false;
    return std::all_of(items.begin(), items.end(), [this](QGraphicsItem* item) { return accepts(item); });
}

template <class Area> double TimelineScene::TapeItem<Area>::placeX(double at) const
{
    double x = std::max(0.0, double(qint64(at)));
    if (m_track != TrackTypes::MainVideo && m_track != TrackTypes::Music) {
        // A dependent clip starts at the latest just before the end of the main track.
        StickyArea* main = m_scene->trackInfo(TrackTypes::MainVideo).tape;
        double const limit = main ? double(qint64(main->width()) - Timeline::Clip::MIN_DURATION) : 0.0;
        x = std::max(0.0, std::min(x, limit));
    }
    return x;
}

template <class Area>
typename TimelineScene::TapeItem<Area>::StickyPoint TimelineScene::TapeItem<Area>::findStickyPoint(
    QPointF const& point, QGraphicsItem* item)
{
    return Area::findStickyPoint(QPointF(placeX(point.x()), point.y()), item);
}

template <class Area> bool TimelineScene::TapeItem<Area>::placeholderNeeded() const
{
    return m_track == TrackTypes::MainVideo || m_track == TrackTypes::VideoAudio;
}

template <class Area> bool TimelineScene::TapeItem<Area>::isMovingHolded(QRectF const& rect) const
{
    TrackHeaderItem const* header = m_scene->trackInfo(m_track).header;
    if (!header)
        return false;
    QRectF const band = header->sceneBoundingRect();
    switch (m_track) {
    case TrackTypes::OverlayVideo:
    case TrackTypes::Titles:
        return rect.top() < 0;
    case TrackTypes::MainVideo:
        return rect.top() > band.top() - rect.height() / 2;
    case TrackTypes::Music:
        // Clips lie flush with the header's top: a level drag must keep them.
        return rect.top() >= band.top();
    case TrackTypes::LinkedAudio:
        return rect.top() > band.top() && rect.top() < band.bottom();
    default:
        return false;
    }
}

double TimelineScene::VideoTape::width() const
{
    double extent = StickyMagneticLine::width();
    if (!items.isEmpty()) {
        QGraphicsItem* last = items.last();
        extent += last->boundingRect().width() - itemDuration(last);
    }
    return extent;
}

void TimelineScene::VideoTape::updateLayoutInner(QGraphicsItem* item)
{
    // Only the layout asked for is quiet, not one that its notifications start.
    bool const outer = std::exchange(m_placingQuietly, std::exchange(m_quietNext, false));
    TimelineScene* const scene = timelineScene();
    bool const outerScene = scene && std::exchange(scene->m_lineLayingOutQuietly, m_placingQuietly);
    StickyMagneticLine::updateLayoutInner(item);
    if (scene)
        scene->m_lineLayingOutQuietly = outerScene;
    m_placingQuietly = outer;
}

void TimelineScene::VideoTape::placeItem(QGraphicsItem* item, QPointF const& at)
{
    ClipItem* const clip = m_placingQuietly ? ClipItem::of(item) : nullptr;
    if (!clip) {
        item->setPos(at);
        return;
    }
    if (clip->scenePositionChangesSent())
        timelineScene()->quietOnLine(clip);
    clip->placeQuietly(at);
}

void TimelineScene::MultiTape::placeItem(QGraphicsItem* item, QPointF const& at)
{
    placeCarried(timelineScene(), item, at);
}

void TimelineScene::MultiTape::placeCarried(TimelineScene* scene, QGraphicsItem* item, QPointF const& at)
{
    // A layout puts every member in place, and most stand there already.
    if (item->pos() == at)
        return;
    ClipItem* const clip = scene ? ClipItem::of(item) : nullptr;
    if (!clip) {
        item->setPos(at);
        return;
    }
    if (clip->scenePositionChangesSent()) {
        if (!scene->m_lineLayingOutQuietly) {
            item->setPos(at);
            return;
        }
        scene->quietOnLine(clip);
    } else if (!scene->m_quietLine.contains(clip)) {
        // Quiet for a followed change, which tells it itself.
        item->setPos(at);
        return;
    }
    clip->placeQuietly(at);
}

double TimelineScene::MultiTape::levelHeight() const
{
    TimelineGraphicsView const* view = timelineScene()->view();
    if (!view)
        return StickyMultiLine::levelHeight();
    return double(track() == TrackTypes::OverlayVideo ? view->pipTrackLevelHeight() : view->multiTrackLevelHeight());
}

void const* TimelineScene::CompositeTape::slotKey(StickyArea const* area) const
{
    auto const* video = dynamic_cast<VideoClipItem const*>(area);
    return video ? video->clip() : nullptr;
}

void const* TimelineScene::CompositeTape::itemKey(QGraphicsItem const* item) const
{
    return VideoClipItem::acceptingClip(item);
}

template class TimelineScene::TapeItem<StickyMagneticLine>;
template class TimelineScene::TapeItem<StickyMultiLine>;
template class TimelineScene::TapeItem<StickyCompositeArea>;
