#include "Collection/ButtonItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace EditorCollection {

ButtonItem::ButtonItem(QGraphicsItem* parent, QSize const& size)
    : QGraphicsObject(parent)
    , m_size(size)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

QRectF ButtonItem::boundingRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

QPixmap ButtonItem::pixmap(QIcon::Mode state) const
{
    auto const found = m_pixmaps.find(state);
    return found == m_pixmaps.end() ? QPixmap() : found->second;
}

QIcon::Mode ButtonItem::paintedState() const
{
    if (m_active || m_pressed)
        return QIcon::Selected;
    return isUnderMouse() ? QIcon::Active : QIcon::Normal;
}

void ButtonItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QPixmap const picture = pixmap(paintedState());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(boundingRect(), picture, QRectF(picture.rect()));
    painter->restore();
}

void ButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted, so the button grabs the mouse and the tile under it never sees the press.
    m_pressed = true;
    event->accept();
    update();
}

void ButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // A release anywhere after a press on the button counts as a click.
    m_pressed = false;
    update();
    emit clicked();
}

} // namespace EditorCollection
