#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

// Sends one wheel turn to a widget and tells whether the widget took it. An ignored turn is the one the window
// system hands on to the parent (the panel scrolls instead).
inline bool sendWheel(QWidget* widget, int angleDeltaY, QPoint pixelDelta = QPoint())
{
    const QPoint at = widget->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), pixelDelta, QPoint(0, angleDeltaY), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setAccepted(true);
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}
