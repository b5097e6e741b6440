#pragma once

#include "Timeline/ItemSupport.h"
#include "Timeline/TimelineScene.h"

#include "Timeline/Details/ClipViewBase.h"

#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QPixmap>
#include <QStringList>

#include <optional>

// The marker of the transition at a clip's end: as wide as the whole transition, centred on the end.
class TimelineScene::TransitionItem : public QGraphicsItem, public TimelineScene::BaseItem<TimelineScene::TransitionItem>
{
public:
    TransitionItem(QPixmap const& icon, ClipItem* holder);
    ~TransitionItem() override;

    void setRect(QRectF const& rect);
    ClipItem* clipHolder() const { return m_holder; }
    // The whole transition, milliseconds.
    qint64 duration() const { return qint64(m_rect.width()); }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPixmap m_icon;
    QRectF m_rect;
    ClipItem* m_holder;
};

// The bar between a linked clip and its master: its width in device pixels at every zoom, its length the link's.
class TimelineScene::LinkItem : public QGraphicsItem, public TimelineScene::BaseItem<TimelineScene::LinkItem>
{
public:
    // A ripple redraws hundreds of bars: they are told apart from other indicators by this rather than by a cast.
    enum { Type = UserType + 2 };
    int type() const override { return Type; }

    explicit LinkItem(QGraphicsItem* linked);

    void updateLink(QGraphicsItem* master);
    // The scene's units of one device pixel, given on every zoom step.
    void setPixelUnits(QSizeF const& units);
    QLineF line() const { return m_line; }
    QGraphicsItem* linkedItem() const { return m_linked; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    // The bar in device pixels from its origin.
    QRectF pixelRect() const;

    QColor m_color;
    QLineF m_line;
    TimelineItems::PixelUnits m_units;
    // The line's length, which every paint asks the bounds for.
    double m_length = 0;
    QGraphicsItem* m_linked;
    // The clips' scene rectangles the bar was last made for, and where it stood then.
    std::optional<QRectF> m_linkedRect;
    QRectF m_masterRect;
    QPointF m_corner;
};

// The badge of a clip that has adjustments; a click lists them.
class TimelineScene::AdjustmentsIndicator : public QGraphicsItem,
                                            public TimelineScene::BaseItem<TimelineScene::AdjustmentsIndicator>,
                                            public Timeline::Details::ClipViewBase
{
public:
    AdjustmentsIndicator(Timeline::Clip const* clip, QGraphicsItem* parent);
    ~AdjustmentsIndicator() override;

    // Whether the badge shows changed.
    bool updateState();
    void retranslate();
    void setMaxWidth(int width);
    int maxWidth() const { return m_maxWidth; }
    // The holder's units of one device pixel, given again on every zoom step.
    void setPixelUnits(QSizeF const& units);
    // The badge's size in device pixels.
    QSizeF pixelSize() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    using Timeline::Details::ClipViewBase::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    Timeline::Clip const* observedClip() const;

    QStringList m_shownAdjustments;
    int m_maxWidth = 0;
    QPixmap m_pixmap;
    TimelineItems::PixelUnits m_units;
};

// The delimiter line at a track's edge.
class TimelineScene::TapeIndicator : public QGraphicsItem
{
public:
    explicit TapeIndicator(QGraphicsItem* parent = nullptr);

    void setLine(QPointF const& from, QPointF const& to);
    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QPointF m_from;
    QPointF m_to;
};

// The playback position line, one device pixel wide at every zoom.
class TimelineScene::MarkerItem : public QGraphicsObject
{
public:
    MarkerItem();

    void setTime(qint64 time);
    void setHeight(double height);
    double height() const { return m_height; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    double m_height = 1000;
};

// Where dragged clips will land.
class TimelineScene::PlaceholderItem : public QGraphicsItem
{
public:
    PlaceholderItem(QRectF const& rect, QGraphicsItem* parent);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QRectF m_rect;
};

// Where a drop from outside the timeline will go.
class TimelineScene::PlaceholderLineItem : public QGraphicsLineItem
{
public:
    explicit PlaceholderLineItem(QGraphicsItem* parent = nullptr);

    qint64 position() const;
    void setPosition(qint64 position);
    TrackTypes::TrackType track() const { return m_track; }
    void setTrack(TrackTypes::TrackType track) { m_track = track; }

private:
    TrackTypes::TrackType m_track = TrackTypes::NoTrack;
};
