#include "libVQtUtil/WidgetTweaks.h"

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
    QWidget* window = QWidget::find(windowId);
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

QRect GetGlobalWidgetRect(QWidget const* widget)
{
    if (!widget)
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace Vorlix::Util
