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
#include <QFontMetrics>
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
    showMarkerMove();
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
    return pickerRectAt(m_position);
}

QRect TimelineRuler::pickerRectAt(long long position) const
{
    int const w = m_markerIndicator.width();
    return QRect(int(double(position) / m_scaleFactor) - leftOffset() - w / 2, 0, w, height());
}

QRect TimelineRuler::markerArea(long long position) const
{
    QRect const picker = pickerRectAt(position);
    // The line goes down from the picture's centre, which lies left of an empty picture.
    return picker.united(QRect(picker.center().x(), 0, 1, height()));
}

void TimelineRuler::showMarkerMove()
{
    Drawn const now = drawnNow();
    if (m_shown) {
        Drawn moved = *m_shown;
        moved.position = now.position;
        // Where all else stands as shown, only the marker's old and new places change.
        if (moved == now) {
            long long const was = m_shown->position;
            m_shown->position = now.position;
            if (now.marker && was != now.position)
                update(QRegion(markerArea(was)) + QRegion(markerArea(now.position)));
            return;
        }
    }
    update();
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
    showMarkerMove();
}

bool TimelineRuler::Drawn::operator==(Drawn const& other) const
{
    return rect == other.rect && marker == other.marker && position == other.position && offset == other.offset
        && scaleFactor == other.scaleFactor && bigIntervalTime == other.bigIntervalTime
        && ticksCount == other.ticksCount && bigTickSize == other.bigTickSize && smallTickSize == other.smallTickSize
        && textFont == other.textFont && widgetFont == other.widgetFont && ticksColor == other.ticksColor
        && textColor == other.textColor && delimiterLineColor == other.delimiterLineColor
        && markerLineColor == other.markerLineColor && markerLineStyled == other.markerLineStyled
        && markerIndicator == other.markerIndicator && beatIndicator == other.beatIndicator
        && beatSelectedIndicator == other.beatSelectedIndicator && ruler == other.ruler;
}

TimelineRuler::Drawn TimelineRuler::drawnNow() const
{
    Drawn drawn;
    drawn.rect = rect();
    drawn.marker = marker() != nullptr;
    drawn.position = m_position;
    drawn.offset = leftOffset();
    drawn.scaleFactor = m_scaleFactor;
    drawn.bigIntervalTime = m_bigIntervalTime;
    drawn.ticksCount = m_ticksCount;
    drawn.bigTickSize = m_bigTickSize;
    drawn.smallTickSize = m_smallTickSize;
    drawn.textFont = m_textFont;
    drawn.widgetFont = font();
    drawn.ticksColor = m_ticksColor;
    drawn.textColor = m_textColor;
    drawn.delimiterLineColor = m_delimiterLineColor;
    drawn.markerLineStyled = m_style != nullptr;
    if (m_style)
        drawn.markerLineColor = m_style->markerBackgroundColor();
    drawn.markerIndicator = m_markerIndicator.cacheKey();
    drawn.beatIndicator = m_beatIndicator.cacheKey();
    drawn.beatSelectedIndicator = m_beatSelectedIndicator.cacheKey();
    drawn.ruler = m_ruler;
    return drawn;
}

void TimelineRuler::paintEvent(QPaintEvent* event)
{
    event->accept();
    QRect const area = event->rect();
    Drawn const now = drawnNow();
    // A part drawn as shown keeps what the whole shows; one drawn otherwise leaves it unknown.
    if (area == rect())
        m_shown = now;
    else if (m_shown && !(*m_shown == now))
        m_shown.reset();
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
        // A marker's move repaints a few pixels: ticks and labels wholly outside them are left out. A label's ink
        // lies within its characters' widest advance each, give or take a line's height.
        QFontMetrics const metrics = painter.fontMetrics();
        int const reach = metrics.height() + metrics.maxWidth();
        bool ticksPen = false;
        long long const k = start / small;
        for (long long t = (k - m_ticksCount) * small; t < end; t += small) {
            bool const big = t % m_bigIntervalTime == 0;
            int const x = pixelOf(t);
            if (x >= area.left() - 1 && x <= area.right() + 1) {
                if (!ticksPen)
                    painter.setPen(m_ticksColor);
                ticksPen = true;
                painter.drawLine(x, bottom, x, bottom - (big ? m_bigTickSize : m_smallTickSize));
            }
            if (big && x + 2 - reach <= area.right()) {
                QString const label = Format::formatFull(t, m_bigIntervalTime < 1000);
                if (x + 2 + reach + metrics.maxWidth() * label.size() >= area.left()) {
                    painter.setPen(m_textColor);
                    ticksPen = false;
                    painter.drawText(QPointF(x + 2, baseline), label);
                }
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
    // The ruler's left edge, whatever part of it is painted.
    painter.drawLine(0, 0, 0, height() - 1);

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
    showMarkerMove();
}
