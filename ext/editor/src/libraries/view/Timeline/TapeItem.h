#pragma once

#include "Timeline/TimelineScene.h"

#include "StickyCompositeArea.h"
#include "StickyMagneticLine.h"
#include "StickyMultiLine.h"

// The tape of one track: the sticky area that holds its clip items, with the track's rules of what it
// accepts, where a dragged clip may land and how long a drag stays on it.
template <class Area> class TimelineScene::TapeItem : public Area
{
public:
    using StickyPoint = StickyArea::StickyPoint;

    // `kinds` is a mask of the clip types the tape takes.
    TapeItem(TimelineScene* scene, int kinds, TrackTypes::TrackType track, QObject* parent);

    TrackTypes::TrackType track() const { return m_track; }
    TimelineScene* timelineScene() const { return m_scene; }
    void setHoldFlag(bool flag) { m_holdFlag = flag; }
    bool holdFlag() const { return m_holdFlag; }
    bool accepts(QGraphicsItem const* item) const;
    // Where the tape lets a clip start that is put at x: never before 0, and a clip that hangs on the main track
    // just before its end at the latest.
    double placeX(double x) const;

    using Area::findStickyPoint;
    bool isAcceptable(QList<QGraphicsItem*> const& items) const override;
    StickyPoint findStickyPoint(QPointF const& point, QGraphicsItem* item) override;
    bool placeholderNeeded() const override;
    bool isMovingHolded(QRectF const& rect) const override;

private:
    TimelineScene* m_scene;
    int m_kinds;
    TrackTypes::TrackType m_track;
    bool m_holdFlag = false;
};

// The main video track: clips end to end.
class TimelineScene::VideoTape : public TimelineScene::TapeItem<StickyMagneticLine>
{
public:
    using TapeItem::TapeItem;
    double width() const override;
    // The next layout moves the clips without Qt's notifications and tells each of its move right after it, as Qt
    // would have: a trim's ripple moves a thousand of them. They stay quiet until the scene gives the notifications
    // back.
    void placeQuietlyNext(bool quiet) { m_quietNext = quiet; }

protected:
    void updateLayoutInner(QGraphicsItem* item) override;
    void placeItem(QGraphicsItem* item, QPointF const& at) override;

private:
    bool m_quietNext = false;
    bool m_placingQuietly = false;
};

// A track of levels.
class TimelineScene::MultiTape : public TimelineScene::TapeItem<StickyMultiLine>
{
public:
    using TapeItem::TapeItem;
    double levelHeight() const override;
    // Puts an item that the main line's clips carry along: a clip item is moved quietly while the line lays out
    // quietly, and told of the move right after it, as Qt would have told it; once quiet with the line's clips, it is
    // told of every later move made here until the scene gives the notifications back.
    static void placeCarried(TimelineScene* scene, QGraphicsItem* item, QPointF const& at);

protected:
    // The slaves the main line's clips bring along are placed as carried: a ripple restores hundreds.
    void placeItem(QGraphicsItem* item, QPointF const& at) override;
};

// The sound of video clips, each under its own video clip.
class TimelineScene::CompositeTape : public TimelineScene::TapeItem<StickyCompositeArea>
{
public:
    using TapeItem::TapeItem;

protected:
    // A video clip's slot takes only its own sound: a search asks only the slots of the sound's master.
    bool slotsKeyed() const override { return true; }
    void const* slotKey(StickyArea const* area) const override;
    void const* itemKey(QGraphicsItem const* item) const override;
};

extern template class TimelineScene::TapeItem<StickyMagneticLine>;
extern template class TimelineScene::TapeItem<StickyMultiLine>;
extern template class TimelineScene::TapeItem<StickyCompositeArea>;
