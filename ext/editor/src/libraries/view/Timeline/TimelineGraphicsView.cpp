#include "Timeline/TimelineGraphicsView.h"

#include "Timeline/TimelineScene.h"

#include <SceneAccessibility.h>
#include <gfxbase/GraphicsViewportMouseGuard.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

TimelineStyle::~TimelineStyle() = default;

TimelineScrollBar::TimelineScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{ }

std::optional<TimelineScrollBar::Look> TimelineScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // A bar that fades in and out on its changes must hear of each.
    if (style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this))
        return std::nullopt;
    auto const rect = [&](QStyle::SubControl part) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    };
    Look shown;
    shown.slider = rect(QStyle::SC_ScrollBarSlider);
    shown.addPage = rect(QStyle::SC_ScrollBarAddPage);
    shown.subPage = rect(QStyle::SC_ScrollBarSubPage);
    shown.atMinimum = option.sliderValue == option.minimum;
    shown.atMaximum = option.sliderValue == option.maximum;
    shown.empty = option.minimum == option.maximum;
    return shown;
}

void TimelineScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange && m_painted && look() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void TimelineScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_painted = look();
}

TimelineGraphicsView::TimelineGraphicsView(QWidget* parent)
    : QGraphicsView(parent)
    , m_mouseGuard(new GraphicsViewportMouseGuard(this))
{
    setHorizontalScrollBar(new TimelineScrollBar(Qt::Horizontal, this));
    viewport()->installEventFilter(m_mouseGuard);
    // The track headers the scene embeds belong to the view for a screen reader, its context menus are popups.
    SceneAccessibility::install();
}

TimelineGraphicsView::~TimelineGraphicsView()
{
    // A pan cut short by the view going still gives its cursor back.
    m_mouseGuard->releaseCursor();
}

QPixmap TimelineGraphicsView::invitationPixmap() const
{
    if (m_invitationPixmapTpl.isEmpty())
        return {};
    // Each language may ship a picture of its own.
    return QPixmap(m_invitationPixmapTpl.arg(QCoreApplication::translate("TimelineGraphicsView", "currentLocale")));
}

void TimelineGraphicsView::mousePressEvent(QMouseEvent* event)
{
    m_lastPosition = event->localPos().toPoint();
    QGraphicsView::mousePressEvent(event);
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        // A pan that replaces another gives the other's cursor back first.
        m_mouseGuard->releaseCursor();
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
        m_mouseGuard->holdCursor(nullptr);
        m_panning = true;
    }
}

void TimelineGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint const position = event->localPos().toPoint();
    if (m_panning && event->buttons() == Qt::MiddleButton) {
        int const dx = layoutDirection() == Qt::RightToLeft ? position.x() - m_lastPosition.x()
                                                            : m_lastPosition.x() - position.x();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + m_lastPosition.y() - position.y());
    }
    QGraphicsView::mouseMoveEvent(event);
    m_lastPosition = position;
}

void TimelineGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && m_panning) {
        m_panning = false;
        m_mouseGuard->releaseCursor();
    }
    QGraphicsView::mouseReleaseEvent(event);
    m_lastPosition = event->localPos().toPoint();
    emit focusRequested();
}

void TimelineGraphicsView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        QPoint const angle = event->angleDelta();
        emit scaleChanged(angle.y() != 0 ? angle.y() : angle.x());
        return;
    }
    QWheelEvent plain(QPointF(event->position().toPoint()), QPointF(event->globalPosition().toPoint()),
        event->pixelDelta(), event->angleDelta(), event->buttons(), Qt::NoModifier, event->phase(), event->inverted(),
        event->source());
    QGraphicsView::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void TimelineGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    horizontalScrollBar()->setSingleStep(horizontalScrollBar()->singleStep() / 4);
}

void TimelineGraphicsView::keyPressEvent(QKeyEvent* event)
{
    // Also the parent widget sees every key.
    event->ignore();
    auto* timelineScene = qobject_cast<TimelineScene*>(scene());
    if (!timelineScene)
        return;
    switch (event->key()) {
    case Qt::Key_Left:
        timelineScene->makeStep(StepMaker::Left);
        break;
    case Qt::Key_Up:
        timelineScene->makeStep(StepMaker::Up);
        break;
    case Qt::Key_Right:
        timelineScene->makeStep(StepMaker::Right);
        break;
    case Qt::Key_Down:
        timelineScene->makeStep(StepMaker::Down);
        break;
    default:
        break;
    }
}
