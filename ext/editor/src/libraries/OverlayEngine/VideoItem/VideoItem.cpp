#include "VideoItem.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/ItemMoves.h>
#include <gfxdecor/StylingObject.h>

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

VideoItem::VideoItem(QSizeF const& sceneSize, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_sceneSize(sceneSize)
{
    setFlags(QGraphicsItem::ItemIsFocusable | QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
}

VideoItem::~VideoItem() = default;

void VideoItem::setPixmap(QPixmap const& pixmap)
{
    prepareGeometryChange();
    m_pixmap = pixmap;
    update();
}

void VideoItem::setStylingObject(StylingObject* styling)
{
    m_styling = styling;
}

QRectF VideoItem::boundingRect() const
{
    if (m_pixmap.isNull())
        return QRectF(QPointF(0, 0), m_sceneSize);
    // Halves go up, as a standard pixmap item rounds.
    double const ratio = m_pixmap.devicePixelRatio();
    QRectF rect(0, 0, std::floor(m_pixmap.width() / ratio + 0.5), std::floor(m_pixmap.height() / ratio + 0.5));
    if (flags() & QGraphicsItem::ItemIsSelectable)
        rect.adjust(-0.5, -0.5, 0.5, 0.5);
    return rect;
}

void VideoItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    painter->save();
    painter->drawPixmap(QPointF(0, 0), m_pixmap);
    painter->restore();
    if (m_styling && (option->state & QStyle::State_MouseOver) && !(option->state & QStyle::State_Selected))
        DrawUtils::paintFrame(painter, boundingRect(), m_styling, true);
}

void VideoItem::setSize(QSizeF const& size)
{
    QRectF const bounds = boundingRect();
    // An empty item has no factor that would give it a size.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    setTransform(transform() * QTransform::fromScale(size.width() / bounds.width(), size.height() / bounds.height()));
}

void VideoItem::setHighlight(bool highlight)
{
    m_highlight = highlight;
    update();
}

void VideoItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    update();
}

void VideoItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    update();
}

void VideoItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (ItemMoves::releaseEndsMove(*this, *event))
        emit itemMoved();
}
