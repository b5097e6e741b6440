// What the timeline's view repaints after clips move: the whole view after a change of many clips, then again
// only the part each small change touches.
#include "TimelineSceneTestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>

namespace TimelineSceneTest {
namespace {

// The regions of the paints a widget gets.
class PaintRegions : public QObject
{
public:
    explicit PaintRegions(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintRegions() override { m_widget->removeEventFilter(this); }

    // Runs the event loop until the widget has painted; the region that paint covered, empty if none came.
    QRegion nextPaint()
    {
        m_painted = QRegion();
        m_paints = 0;
        for (int turn = 0; turn < 1000 && m_paints == 0; ++turn)
            QCoreApplication::processEvents();
        return m_painted;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted += static_cast<QPaintEvent*>(event)->region();
            ++m_paints;
        }
        return false;
    }

private:
    QWidget* m_widget;
    QRegion m_painted;
    int m_paints = 0;
};

// The widget's pixels as the window shows them, not drawn again.
QImage onScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    QRect const area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().copy(area);
}

class RepaintFixture : public SceneFixture
{
protected:
    RepaintFixture()
    {
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        settle();
    }

    // Moves the first `count` of the music clips by `delta`.
    void shift(int count, long long delta)
    {
        client.propose(timeline, [&](Timeline::Object& edited) {
            for (int i = 0; i < count; ++i)
                edited.clips[music[std::size_t(i)]].timestamp += delta;
        });
    }

    std::vector<Clip const*> music;
};

TEST_F(RepaintFixture, ManyMovedClipsRepaintTheWholeViewAndLaterSmallChangesOnlyTheirPart)
{
    // Short music clips in a row, more than a view shows, under nothing else.
    std::vector<std::pair<Clip const*, ClipTiming>> clips;
    for (int i = 0; i < 400; ++i) {
        Clip* clip = makeClip(Clip::AudioClip);
        music.push_back(clip);
        clips.push_back({clip, timing(Music, i * 1000, 900)});
    }
    put(clips);
    QWidget* viewport = widget.view()->viewport();
    QRegion const whole(viewport->rect());
    PaintRegions paints(viewport);

    struct Row
    {
        char const* name;
        int count;
        bool whole;
    };
    for (Row const& row : {
             Row {"all of them", 400, true},
             Row {"one, right after", 1, false},
             Row {"a few", 10, false},
             Row {"all of them again", 400, true},
             Row {"one again", 1, false},
         }) {
        SCOPED_TRACE(row.name);
        shift(row.count, 50);
        QRegion const painted = paints.nextPaint();
        ASSERT_FALSE(painted.isEmpty()) << "the change is painted";
        if (row.whole)
            EXPECT_EQ(painted.intersected(whole), whole);
        else
            EXPECT_NE(painted.intersected(whole), whole) << "a small change repaints only what it touched";
        // What is on screen after the paint is what the view draws of the scene now.
        EXPECT_EQ(onScreen(viewport), viewport->grab().toImage());
    }
}

} // namespace
} // namespace TimelineSceneTest
