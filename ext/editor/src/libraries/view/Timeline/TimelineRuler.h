#pragma once

#include "Composition/View.h"
#include "Ruler/View.h"
#include "Timeline/View.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <QScrollBar>

#include <optional>

class TimelineStyle;

// The time ruler above the tracks: ticks and labels in step with the timeline's scroll position and
// zoom, the beat marks of the ruler object and the play position, which the user drags.
class TimelineRuler : public QFrame, public Timeline::View, public Composition::View, public Ruler::View
{
    Q_OBJECT
    Q_PROPERTY(int bigTickSize READ bigTickSize WRITE setBigTickSize)
    Q_PROPERTY(int smallTickSize READ smallTickSize WRITE setSmallTickSize)
    Q_PROPERTY(int ticksCount READ ticksCount WRITE setTicksCount)
    Q_PROPERTY(QFont textFont READ textFont WRITE setTextFont)
    Q_PROPERTY(QColor ticksColor READ ticksColor WRITE setTicksColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QPixmap markerIndicator READ markerIndicator WRITE setMarkerIndicator)
    Q_PROPERTY(QColor delimiterLineColor READ delimiterLineColor WRITE setDelimiterLineColor)
    Q_PROPERTY(int autoscrollMargin READ autoscrollMargin WRITE setAutoscrollMargin)
    Q_PROPERTY(int autoscrollSpeed READ autoscrollSpeed WRITE setAutoscrollSpeed)
    Q_PROPERTY(QPixmap beatIndicator READ beatIndicator WRITE setBeatIndicator)
    Q_PROPERTY(QPixmap beatSelectedIndicator READ beatSelectedIndicator WRITE setBeatSelectedIndicator)

public:
    explicit TimelineRuler(QWidget* parent = nullptr);
    ~TimelineRuler() override;

    void setScrollBar(QScrollBar* scrollBar);
    QScrollBar* scrollBar() const { return m_scrollBar; }
    // The look whose marker colour draws the position line; may be none.
    void setTimelineStyle(TimelineStyle const* style);
    void setObject(Timeline::Object const* timeline);
    void setRuler(Ruler::Object const* ruler);
    Timeline::Object const* object() const { return m_timeline; }
    Ruler::Object const* ruler() const { return m_ruler; }

    void setPosition(long long position);
    long long position() const { return m_position; }
    int beginPadding() const { return m_beginPadding; }
    int leftMargin() const { return m_leftMargin; }
    double scaleFactor() const { return m_scaleFactor; }
    qlonglong bigIntervalTime() const { return m_bigIntervalTime; }
    bool dragging() const { return m_dragging; }

    int leftOffset() const;
    // The ruler pixel of a time.
    int pixelOf(long long time) const;
    QRect pickerRect() const;
    void changePosition(int x);

    int bigTickSize() const { return m_bigTickSize; }
    void setBigTickSize(int size) { m_bigTickSize = size; }
    int smallTickSize() const { return m_smallTickSize; }
    void setSmallTickSize(int size) { m_smallTickSize = size; }
    int ticksCount() const { return m_ticksCount; }
    void setTicksCount(int count) { m_ticksCount = count; }
    QFont textFont() const { return m_textFont; }
    void setTextFont(QFont const& font) { m_textFont = font; }
    QColor ticksColor() const { return m_ticksColor; }
    void setTicksColor(QColor const& color) { m_ticksColor = color; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(QColor const& color) { m_textColor = color; }
    QPixmap markerIndicator() const { return m_markerIndicator; }
    void setMarkerIndicator(QPixmap const& pixmap) { m_markerIndicator = pixmap; }
    QColor delimiterLineColor() const { return m_delimiterLineColor; }
    void setDelimiterLineColor(QColor const& color) { m_delimiterLineColor = color; }
    int autoscrollMargin() const { return m_autoscrollMargin; }
    void setAutoscrollMargin(int margin) { m_autoscrollMargin = margin; }
    int autoscrollSpeed() const { return m_autoscrollSpeed; }
    void setAutoscrollSpeed(int speed) { m_autoscrollSpeed = speed; }
    QPixmap beatIndicator() const { return m_beatIndicator; }
    void setBeatIndicator(QPixmap const& pixmap) { m_beatIndicator = pixmap; }
    QPixmap beatSelectedIndicator() const { return m_beatSelectedIndicator; }
    void setBeatSelectedIndicator(QPixmap const& pixmap) { m_beatSelectedIndicator = pixmap; }

public slots:
    void setBeginPadding(int padding);
    void setLeftMargin(int margin);
    void setScaleFactor(double scaleFactor);
    void setBigIntervalTime(qlonglong time);

signals:
    void focusRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    using Timeline::View::timelineChanged;
    // Heard as a change set: the ruler needs no copy of the timeline as it was.
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;
    using Ruler::View::rulerChanged;
    void rulerChanged(Ruler::Object const* ruler) override;
    using Composition::MarkerView::markerAdded;
    void markerAdded(Composition::Marker const* marker) override;
    using Composition::MarkerView::markerRemoved;
    void markerRemoved(Composition::Marker const* marker) override;
    using Composition::View::markerChanged;
    void markerChanged(Composition::Object const* composition) override;

private:
    Composition::Marker const* marker() const;
    void followComposition();
    void alignRulerTimeline();
    void setResizeCursor();
    void restoreCursor();

    // All a paint reads. What the whole ruler shows is known from its last whole paint and the marker's moves
    // since: a move alone, as an edit's or the player's, repaints the marker's old and new places only.
    struct Drawn
    {
        QRect rect;
        bool marker = false;
        long long position = 0;
        int offset = 0;
        double scaleFactor = 0;
        qlonglong bigIntervalTime = 0;
        int ticksCount = 0;
        int bigTickSize = 0;
        int smallTickSize = 0;
        QFont textFont;
        QFont widgetFont;
        QColor ticksColor;
        QColor textColor;
        QColor delimiterLineColor;
        QColor markerLineColor;
        bool markerLineStyled = false;
        qint64 markerIndicator = 0;
        qint64 beatIndicator = 0;
        qint64 beatSelectedIndicator = 0;
        Ruler::Object const* ruler = nullptr;
        bool operator==(Drawn const& other) const;
    };
    Drawn drawnNow() const;
    QRect pickerRectAt(long long position) const;
    QRect markerArea(long long position) const;
    void showMarkerMove();

    int m_bigTickSize = 15;
    int m_smallTickSize = 5;
    int m_ticksCount = 5;
    QFont m_textFont;
    QColor m_ticksColor;
    QColor m_textColor;
    QPixmap m_markerIndicator;
    QColor m_delimiterLineColor;
    int m_autoscrollMargin = 10;
    int m_autoscrollSpeed = 30;
    QPixmap m_beatIndicator;
    QPixmap m_beatSelectedIndicator;

    int m_beginPadding = 0;
    int m_leftMargin = 0;
    double m_scaleFactor = 50.0;
    qlonglong m_bigIntervalTime = 5000;
    long long m_position = 0;
    bool m_dragging = false;
    bool m_cursorSet = false;
    QPointer<QScrollBar> m_scrollBar;
    TimelineStyle const* m_style = nullptr;
    Timeline::Object const* m_timeline = nullptr;
    Ruler::Object const* m_ruler = nullptr;
    Composition::Object const* m_composition = nullptr;
    std::optional<Drawn> m_shown;
};
