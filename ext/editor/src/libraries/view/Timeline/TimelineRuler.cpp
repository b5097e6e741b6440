#include "Timeline/TimelineRuler.h"

#include "Timeline/TimelineStyle.h"

#include "Format.h"

#include "BeatDetection/Object.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Ruler/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TimelineRuler::TimelineRuler(QWidget* parent)
    : PubSub::Agent("TimelineRuler")
    , QFrame(parent)
{
    setMouseTracking(true);
}

TimelineRuler::~TimelineRuler()
{
    restoreCursor();
    if (m_ruler)
        rulerForget(m_ruler);
    if (m_composition)
        compositionForget(m_composition);
    if (m_timeline)
        timelineForget(m_timeline);
}

void TimelineRuler::setScrollBar(QScrollBar* scrollBar)
{
    if (m_scrollBar)
        disconnect(m_scrollBar, &QScrollBar::valueChanged, this, nullptr);
    m_scrollBar = scrollBar;
    if (m_scrollBar)
        connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { update(); });
}

void TimelineRuler::setTimelineStyle(TimelineStyle const* style)
{
    m_style = style;
    update();
}

void TimelineRuler::setObject(Timeline::Object const* timeline)
{
    if (timeline != m_timeline) {
        Timeline::Object const* previous = m_timeline;
        m_timeline = timeline;
        if (previous)
            timelineForget(previous);
        if (timeline)
            timelineObserve(timeline);
        followComposition();
    }
    alignRulerTimeline();
}

void TimelineRuler::setRuler(Ruler::Object const* ruler)
{
    if (ruler != m_ruler) {
        if (m_ruler)
            rulerForget(m_ruler);
        m_ruler = ruler;
        if (ruler)
            rulerObserve(ruler);
    }
    alignRulerTimeline();
    update();
}

void TimelineRuler::alignRulerTimeline()
{
    if (!m_ruler || m_ruler->timeline == m_timeline)
        return;
    // The beats shown are those of the timeline shown.
    Message::View<Ruler::Object>::SetterChain chain(static_cast<Message::View<Ruler::Object>*>(this), m_ruler);
    chain->timeline = m_timeline;
}

void TimelineRuler::followComposition()
{
    Composition::Object const* composition = m_timeline ? m_timeline->composition : nullptr;
    if (composition == m_composition)
        return;
    if (m_composition)
        compositionForget(m_composition);
    m_composition = composition;
    if (composition)
        compositionObserve(composition);
    update();
}

Composition::Marker const* TimelineRuler::marker() const
{
    return m_composition ? m_composition->marker : nullptr;
}

void TimelineRuler::setPosition(long long position)
{
    m_position = position;
    update();
}

void TimelineRuler::setBeginPadding(int padding)
{
    m_beginPadding = padding;
    update();
}

void TimelineRuler::setLeftMargin(int margin)
{
    m_leftMargin = margin;
    update();
}

void TimelineRuler::setScaleFactor(double scaleFactor)
{
    m_scaleFactor = scaleFactor;
    update();
}

void TimelineRuler::setBigIntervalTime(qlonglong time)
{
    m_bigIntervalTime = time;
    update();
}

int TimelineRuler::leftOffset() const
{
    if (!m_scrollBar)
        return 0;
    // Nothing to scroll, or the very start: time 0 lies the begin padding right of the edge.
    if (m_scrollBar->minimum() == m_scrollBar->maximum())
        return -m_beginPadding;
    int const sum = m_scrollBar->value() + m_leftMargin;
    return sum == 0 ? -m_beginPadding : sum;
}

int TimelineRuler::pixelOf(long long time) const
{
    return int(double(time) / m_scaleFactor + 0.5) - leftOffset();
}

QRect TimelineRuler::pickerRect() const
{
    int const w = m_markerIndicator.width();
    return QRect(int(double(m_position) / m_scaleFactor) - leftOffset() - w / 2, 0, w, height());
}

void TimelineRuler::changePosition(int x)
{
    Composition::Marker const* current = marker();
    if (!current)
        return;
    // Without a scroll bar there is nothing to scroll.
    if (m_scrollBar) {
        if (x > m_autoscrollMargin) {
            if (x >= width() - m_autoscrollMargin) {
                m_scrollBar->setValue(m_scrollBar->value() + m_autoscrollSpeed);
                x = width() - m_autoscrollMargin;
            }
        } else {
            int const before = leftOffset();
            m_scrollBar->setValue(m_scrollBar->value() - m_autoscrollSpeed);
            // At the far left the marker goes on to time 0.
            if (before >= m_autoscrollMargin)
                x = m_autoscrollMargin;
        }
    }
    long long time = static_cast<long long>((x + leftOffset()) * m_scaleFactor);
    if (Composition::Range const* range = m_composition ? m_composition->range : nullptr)
        time = std::max(range->from, std::min(time, range->to));
    m_position = time;
    {
        Message::View<Composition::Marker>::SetterChain chain(
            static_cast<Message::View<Composition::Marker>*>(this), current);
        chain->position = time;
        chain->user = true;
    }
    update();
}

void TimelineRuler::paintEvent(QPaintEvent* event)
{
    event->accept();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(m_textFont);
    int const offset = leftOffset();
    long long const start = static_cast<long long>(offset * m_scaleFactor);
    long long const end = static_cast<long long>(width() * m_scaleFactor + start);
    int const bottom = height() - 1;
    int const baseline = fontMetrics().height() / 2 + 4;

    long long const small = m_ticksCount > 0 ? m_bigIntervalTime / m_ticksCount : 0;
    // A small interval of no length would never advance.
    if (small > 0 && m_bigIntervalTime > 0) {
        long long const k = start / small;
        for (long long t = (k - m_ticksCount) * small; t < end; t += small) {
            bool const big = t % m_bigIntervalTime == 0;
            int const x = pixelOf(t);
            painter.setPen(m_ticksColor);
            painter.drawLine(x, bottom, x, bottom - (big ? m_bigTickSize : m_smallTickSize));
            if (big) {
                painter.setPen(m_textColor);
                painter.drawText(QPointF(x + 2, baseline), Format::formatFull(t, m_bigIntervalTime < 1000));
            }
        }
    }

    if (m_ruler) {
        for (bool selected : {false, true}) {
            QPixmap const& picture = selected ? m_beatSelectedIndicator : m_beatIndicator;
            for (auto const& [time, flag] : m_ruler->beats) {
                if (flag == selected)
                    painter.drawPixmap(pixelOf(time) - picture.width() / 2, bottom - picture.height(), picture);
            }
        }
    }

    painter.setPen(m_delimiterLineColor);
    painter.drawLine(event->rect().left(), event->rect().top(), event->rect().left(), event->rect().bottom());

    if (marker()) {
        QRect const picker = pickerRect();
        painter.drawPixmap(picker.topLeft(), m_markerIndicator);
        if (m_style)
            painter.setPen(m_style->markerBackgroundColor());
        painter.drawLine(picker.center().x(), picker.center().y(), picker.center().x(), bottom);
    }
}

void TimelineRuler::setResizeCursor()
{
    if (m_cursorSet)
        return;
    QApplication::setOverrideCursor(Qt::SizeHorCursor);
    m_cursorSet = true;
}

void TimelineRuler::restoreCursor()
{
    if (!m_cursorSet)
        return;
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
}

void TimelineRuler::mousePressEvent(QMouseEvent* event)
{
    changePosition(event->localPos().toPoint().x());
    m_dragging = true;
    setResizeCursor();
}

void TimelineRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        setResizeCursor();
    else if (pickerRect().contains(event->pos()))
        setResizeCursor();
    else
        restoreCursor();
    if (event->buttons() & Qt::LeftButton)
        changePosition(event->localPos().toPoint().x());
}

void TimelineRuler::mouseReleaseEvent(QMouseEvent*)
{
    emit focusRequested();
    m_dragging = false;
    restoreCursor();
}

void TimelineRuler::leaveEvent(QEvent* event)
{
    if (!m_dragging)
        restoreCursor();
    QFrame::leaveEvent(event);
}

void TimelineRuler::contextMenuEvent(QContextMenuEvent* event)
{
    std::vector<Timeline::Clip const*> withBeats;
    if (m_timeline) {
        for (auto const& entry : m_timeline->clips) {
            if (entry.first->rhythm)
                withBeats.push_back(entry.first);
        }
    }
    if (withBeats.empty()) {
        QFrame::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    QAction* clear = menu.addAction(QCoreApplication::translate("TimelineRuler", "Clear beats"));
    if (menu.exec(event->globalPos()) == clear) {
        for (Timeline::Clip const* clip : withBeats) {
            Message::View<Timeline::Clip>::SetterChain chain(static_cast<Message::View<Timeline::Clip>*>(this), clip);
            chain->rhythm = nullptr;
        }
    }
    restoreCursor();
    m_dragging = false;
    QFrame::contextMenuEvent(event);
}

void TimelineRuler::timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    followChanges(timeline, changes);
    followComposition();
}

void TimelineRuler::rulerChanged(Ruler::Object const*)
{
    update();
}

void TimelineRuler::markerAdded(Composition::Marker const*)
{
    update();
}

void TimelineRuler::markerRemoved(Composition::Marker const*)
{
    update();
}

void TimelineRuler::markerChanged(Composition::Object const* composition)
{
    if (composition && composition->marker)
        m_position = composition->marker->position;
    update();
}
