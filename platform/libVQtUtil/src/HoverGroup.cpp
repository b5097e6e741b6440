#include "libVQtUtil/HoverGroup.h"

#include <QEvent>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace Vorlix::Util {

namespace {
char const* const s_property = "hovered";
}

HoverGroup::HoverGroup(QObject* parent)
    : QObject(parent)
{ }

HoverGroup::~HoverGroup()
{
    for (QWidget* widget : qAsConst(m_items))
        widget->removeEventFilter(this);
}

void HoverGroup::addItem(QWidget* widget)
{
    if (!widget || m_items.contains(widget))
        return;
    m_items.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &HoverGroup::removeItem);
    if (widget->underMouse())
        m_underMouse.insert(widget);
    // The group's state may already have been set on the others.
    for (QWidget* member : qAsConst(m_items))
        apply(member);
}

void HoverGroup::removeItem(QObject* widget)
{
    m_items.removeAll(static_cast<QWidget*>(widget));
    bool const wasHovered = isHovered();
    m_underMouse.remove(widget);
    if (wasHovered != isHovered()) {
        for (QWidget* member : qAsConst(m_items))
            apply(member);
    }
}

bool HoverGroup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHovered(static_cast<QWidget*>(watched), true);
        break;
    case QEvent::Leave:
    case QEvent::Hide: // a hidden widget never gets its Leave
        setHovered(static_cast<QWidget*>(watched), false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HoverGroup::setHovered(QWidget* widget, bool over)
{
    bool const wasHovered = isHovered();
    if (over)
        m_underMouse.insert(widget);
    else
        m_underMouse.remove(widget);
    if (wasHovered == isHovered())
        return;
    for (QWidget* member : qAsConst(m_items))
        apply(member);
}

void HoverGroup::apply(QWidget* widget)
{
    bool const hovered = isHovered();
    QVariant const current = widget->property(s_property);
    if (current.isValid() && current.toBool() == hovered)
        return;
    widget->setProperty(s_property, hovered);
    // Qt does not restyle a widget when a dynamic property changes.
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

} // namespace Vorlix::Util
