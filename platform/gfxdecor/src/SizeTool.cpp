#include "Geometry.h"

#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/SizeTool.h>

#include <QGraphicsTextItem>
#include <QLineF>
#include <QMetaProperty>

using namespace gfxdecor_detail;

namespace {

bool setRealProperty(QObject* object, char const* name, double value)
{
    int const index = object->metaObject()->indexOfProperty(name);
    if (index < 0 || !object->metaObject()->property(index).isWritable())
        return false;
    return object->setProperty(name, value);
}

} // namespace

SizeTool::SizeTool(QSet<Qt::WindowFrameSection> const& sections, ScaleTool::AspectMode mode, QObject* parent)
    : ScaleTool(sections, mode, parent)
{ }

SizeTool::~SizeTool() = default;

bool SizeTool::setItemSize(QGraphicsItem* item, QSizeF const& size, bool width, bool height)
{
    if (!item)
        return false;
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
        if (!width)
            return false;
        text->setTextWidth(size.width());
        return true;
    }
    QGraphicsObject* object = item->toGraphicsObject();
    if (!object)
        return false;
    bool done = false;
    if (width)
        done = setRealProperty(object, "textWidth", size.width()) || done;
    if (height)
        done = setRealProperty(object, "textHeight", size.height()) || done;
    return done;
}

void SizeTool::dragStarted(int index, QPointF const& scenePos)
{
    ScaleTool::dragStarted(index, scenePos);
    m_item = m_start.items.isEmpty() ? nullptr : m_start.items.first().first;
    m_anchor = sectionPoint(m_start.rect, oppositeSection(sections().value(index)));
}

bool SizeTool::dragMoved(int index, QPointF const& scenePos)
{
    std::optional<Drag> const drag = m_item ? dragAt(index, scenePos) : std::nullopt;
    if (!drag)
        return false;
    Qt::WindowFrameSection const section = drag->section;
    QRectF const& rect = m_start.rect;
    QPair<double, double> const f = drag->factors;
    bool const horizontal = section != Qt::TopSection && section != Qt::BottomSection;
    bool const vertical = section != Qt::LeftSection && section != Qt::RightSection;
    bool const keep = aspectMode() == KeepAspect;
    QSizeF const size(rect.width() * f.first, rect.height() * f.second);
    if (!setItemSize(m_item, size, horizontal || keep, vertical || keep))
        return false;

    // The item grows from its own origin: shift it so that the opposite section stays where it was.
    QRectF const now = contentRectOf(m_item);
    QPointF const shift = m_anchor - sectionPoint(now, oppositeSection(section));
    setSceneTransform(m_item, QTransform::fromTranslate(shift.x(), shift.y()) * m_start.items.first().second);
    return now.size() != rect.size();
}
