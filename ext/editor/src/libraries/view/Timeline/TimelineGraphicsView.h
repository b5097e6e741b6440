#pragma once

#include "Timeline/TimelineStyle.h"

#include <QGraphicsView>
#include <QPoint>
#include <QRect>
#include <QScrollBar>

#include <optional>

class GraphicsViewportMouseGuard;

// The timeline's horizontal scroll bar. A ripple changes the scene's width on every edit, and on a long timeline the
// slider keeps its size and place through most of those: a range change repaints the bar only when what it shows
// changes. Every other change repaints as in any scroll bar.
class TimelineScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit TimelineScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a range change can alter in the bar's picture.
    struct Look
    {
        QRect slider;
        QRect addPage;
        QRect subPage;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = false;
        bool operator==(Look const& other) const
        {
            return slider == other.slider && addPage == other.addPage && subPage == other.subPage
                && atMinimum == other.atMinimum && atMaximum == other.atMaximum && empty == other.empty;
        }
    };
    std::optional<Look> look() const;

    std::optional<Look> m_painted;
};

// The view of the timeline scene and the carrier of the timeline's look: every style value is a
// property, empty until the application's style sheet fills it. The middle button pans, Control and
// the wheel ask for a zoom step, the arrow keys step between clips.
class TimelineGraphicsView : public QGraphicsView, public TimelineStyle
{
    Q_OBJECT
#define KW_TIMELINE_STYLE_PROPERTY(Type, name, Name) Q_PROPERTY(Type name READ name WRITE set##Name)
    KW_TIMELINE_STYLE_PROPERTIES(KW_TIMELINE_STYLE_PROPERTY)
#undef KW_TIMELINE_STYLE_PROPERTY

public:
    explicit TimelineGraphicsView(QWidget* parent = nullptr);
    ~TimelineGraphicsView() override;

#define KW_TIMELINE_STYLE_ACCESSORS(Type, name, Name)                                                                  \
    Type name() const { return m_##name; }                                                                             \
    void set##Name(Type const& value) { m_##name = value; }
    KW_TIMELINE_STYLE_PROPERTIES(KW_TIMELINE_STYLE_ACCESSORS)
#undef KW_TIMELINE_STYLE_ACCESSORS

    QPixmap invitationPixmap() const override;
    bool isPanning() const { return m_panning; }
    GraphicsViewportMouseGuard* mouseGuard() const { return m_mouseGuard; }

signals:
    void focusRequested();
    // A zoom gesture, with the wheel's delta.
    void scaleChanged(int diff);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
#define KW_TIMELINE_STYLE_MEMBER(Type, name, Name) Type m_##name {};
    KW_TIMELINE_STYLE_PROPERTIES(KW_TIMELINE_STYLE_MEMBER)
#undef KW_TIMELINE_STYLE_MEMBER
    QPoint m_lastPosition;
    GraphicsViewportMouseGuard* m_mouseGuard;
    bool m_panning = false;
};
