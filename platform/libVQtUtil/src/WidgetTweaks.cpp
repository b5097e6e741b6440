#include "libVQtUtil/WidgetTweaks.h"

#include "X11WindowShim.h"

#include <QAccessible>
#include <QStyle>
#include <QVariant>

namespace Vorlix::Util {

void RemoveMacFocusBorder(QWidget* widget)
{
    if (widget)
        widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void disableWidgetZoomButton(WId windowId)
{
    disableWidgetZoomButton(QWidget::find(windowId));
}

void disableWidgetZoomButton(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags & Qt::WindowMaximizeButtonHint)
        window->setWindowFlags(flags & ~Qt::WindowMaximizeButtonHint);
}

void ApplyWidgetStyle(QWidget* widget, QString const& value, char const* propertyName)
{
    if (!widget || !propertyName)
        return;
    widget->setProperty(propertyName, QVariant(value));
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

QString GetWidgetStyle(QWidget* widget, char const* propertyName)
{
    if (!widget || !propertyName)
        return QString();
    return widget->property(propertyName).toString();
}

QRect GetGlobalWidgetRect(QWidget const* widget)
{
    if (!widget)
        return QRect();
    return GetGlobalWidgetRect(*widget);
}

QRect GetGlobalWidgetRect(QWidget const& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

QRect GetWidgetRect(QWidget const& widget, QRect const& globalRect)
{
    return QRect(widget.mapFromGlobal(globalRect.topLeft()), globalRect.size());
}

void SetWindowVisibleOnAllSpaces(WId windowId)
{
    Detail::X11ShowOnAllDesktops(static_cast<std::uint32_t>(windowId));
}

void setHasShadow(WId, bool)
{ }

QMargins GetWindowFrameExtents(WId windowId)
{
    QMargins extents;
    if (!Detail::X11FrameExtents(static_cast<std::uint32_t>(windowId), extents))
        return QMargins();
    return extents;
}

void RenewAccessibleInterfaces(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace Vorlix::Util
