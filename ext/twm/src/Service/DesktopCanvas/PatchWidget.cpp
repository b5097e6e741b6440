#include "CanvasWidget.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>

namespace Vorlix::TW::Service::DesktopCanvas {

namespace {

const QMouseEvent emptyMouseEvent(QEvent::None, QPointF(0, 0), QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);

QPoint Rounded(const QPointF& point)
{
    return point.toPoint();
}

// A mouse event of the given type built from a stored one, as the widget under the pointer would get it.
void SendFrom(QWidget* widget, QEvent::Type type, const QMouseEvent& stored)
{
    QMouseEvent event(type, Rounded(stored.localPos()), Rounded(stored.screenPos()), stored.button(), stored.buttons(),
        stored.modifiers());
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

QWidget* DeepChildAt(QWidget* widget, const QPoint& global)
{
    // Children may reach beyond their parent's rectangle (onto a patch), which QWidget::childAt never looks at.
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (!QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(global))
            continue;
        QWidget* deeper = DeepChildAt(child, global);
        return deeper ? deeper : child;
    }
    return nullptr;
}

PatchWidget::PatchWidget(QWidget* canvasWidget)
    : QWidget(nullptr)
    , m_canvasWidget(canvasWidget)
    , m_lastEnterEvent(emptyMouseEvent)
    , m_lastButtonEvent(emptyMouseEvent)
{ }

bool PatchWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The canvas window keeps the keyboard.
        m_canvasWidget->activateWindow();
        return true;
    }
    return QWidget::event(event);
}

void PatchWidget::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect();
    // In this mode the canvas window sits on the primary screen at the origin: global is canvas coordinates.
    m_canvasWidget->render(this, r.topLeft(), QRegion(QRect(mapToGlobal(r.topLeft()), r.size())),
        QWidget::DrawChildren);
}

void PatchWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Vorlix::Util::setHasShadow(winId(), false);
}

void PatchWidget::keyPressEvent(QKeyEvent* event)
{
    QCoreApplication::sendEvent(m_canvasWidget, event);
}

void PatchWidget::mousePressEvent(QMouseEvent* event)
{
    UpdateWidgetArea(RedirectMouseEvent(event));
}

void PatchWidget::mouseReleaseEvent(QMouseEvent* event)
{
    UpdateWidgetArea(RedirectMouseEvent(event));
}

void PatchWidget::mouseMoveEvent(QMouseEvent* event)
{
    UpdateWidgetArea(RedirectMouseEvent(event));
}

void PatchWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    UpdateWidgetArea(LeavePrevWidget());
}

void PatchWidget::UpdateWidgetArea(QWidget* widget)
{
    if (widget)
        update(Vorlix::Util::GetWidgetRect(*this, Vorlix::Util::GetGlobalWidgetRect(*widget)));
}

QWidget* PatchWidget::RedirectMouseEvent(QMouseEvent* event)
{
    const QPoint global = Rounded(event->screenPos());
    QWidget* widget = DeepChildAt(m_canvasWidget, global);
    if (!widget || widget != m_hoveredWidget)
        LeavePrevWidget();
    if (widget) {
        const QPoint local = widget->mapFromGlobal(global);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            QMouseEvent forwarded(event->type(), local, global, event->button(), event->buttons(), event->modifiers());
            QCoreApplication::sendEvent(widget, &forwarded);
            m_lastButtonEvent = forwarded;
            m_pressedWidget = widget;
            break;
        }
        case QEvent::MouseMove:
            if (widget == m_hoveredWidget) {
                QMouseEvent forwarded(QEvent::MouseMove, local, global, event->button(), event->buttons(),
                    event->modifiers());
                QCoreApplication::sendEvent(widget, &forwarded);
            } else {
                QMouseEvent forwarded(QEvent::Enter, local, global, event->button(), event->buttons(),
                    event->modifiers());
                QCoreApplication::sendEvent(widget, &forwarded);
                m_lastEnterEvent = forwarded;
                m_hoveredWidget = widget;
            }
            break;
        default:
            break;
        }
    } else {
        const QPoint local = m_canvasWidget->mapFromGlobal(mapToGlobal(Rounded(event->localPos())));
        QMouseEvent forwarded(event->type(), local, global, event->button(), event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(m_canvasWidget, &forwarded);
    }
    return widget;
}

QWidget* PatchWidget::LeavePrevWidget()
{
    QWidget* released = nullptr;
    if (m_pressedWidget && m_lastButtonEvent.type() == QEvent::MouseButtonPress) {
        // A press the widget would otherwise wait for forever: it gets its release on the way out.
        released = m_pressedWidget;
        SendFrom(released, QEvent::Enter, m_lastButtonEvent);
        if (m_pressedWidget)
            SendFrom(m_pressedWidget, QEvent::MouseButtonRelease, m_lastButtonEvent);
        if (m_pressedWidget)
            SendFrom(m_pressedWidget, QEvent::Leave, m_lastButtonEvent);
        QCoreApplication::processEvents();
        released = m_pressedWidget;
        m_pressedWidget = nullptr;
    }
    if (m_hoveredWidget) {
        SendFrom(m_hoveredWidget, QEvent::Leave, m_lastEnterEvent);
        QCoreApplication::processEvents();
        QWidget* left = m_hoveredWidget;
        m_hoveredWidget = nullptr;
        return left;
    }
    return released;
}

} // namespace Vorlix::TW::Service::DesktopCanvas
