#include "CenterAlignmentItem.h"

CenterAlignmentItem::CenterAlignmentItem(QGraphicsItem* child, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_child(child)
{
    if (m_child)
        m_child->setParentItem(this);
    align();
    setFlag(QGraphicsItem::ItemHasNoContents);
}

CenterAlignmentItem::~CenterAlignmentItem() = default;

void CenterAlignmentItem::align()
{
    prepareGeometryChange();
    if (!m_child)
        return;
    // The child's own rectangle offset is left as it is.
    QSizeF const size = m_child->boundingRect().size();
    m_child->setPos(-size.width() / 2, -size.height() / 2);
}

QRectF CenterAlignmentItem::boundingRect() const
{
    if (!m_child)
        return {};
    QRectF rect = m_child->boundingRect();
    rect.moveTopLeft(QPointF(-rect.width() / 2, -rect.height() / 2));
    return rect;
}

void CenterAlignmentItem::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }
