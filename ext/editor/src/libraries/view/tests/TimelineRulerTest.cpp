#include "TimelineSceneTestSupport.h"

#include "Timeline/StepMaker.h"
#include "Timeline/TimelineRuler.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QColor const kTicks(255, 0, 0);
QColor const kText(0, 0, 255);

// The ruler alone at 50 ms per pixel with a 5 s big interval, its colours known.
std::unique_ptr<TimelineRuler> makeRuler(int ticksCount, qlonglong bigInterval = 5000)
{
    auto ruler = std::make_unique<TimelineRuler>();
    ruler->setAttribute(Qt::WA_DontShowOnScreen);
    ruler->resize(400, 30);
    ruler->setStyleSheet(QStringLiteral("TimelineRuler { background: white; border: none; }"));
    ruler->setTicksColor(kTicks);
    ruler->setTextColor(kText);
    ruler->setDelimiterLineColor(Qt::white);
    ruler->setBigTickSize(15);
    ruler->setSmallTickSize(5);
    ruler->setTicksCount(ticksCount);
    ruler->setScaleFactor(50.0);
    ruler->setBigIntervalTime(bigInterval);
    return ruler;
}

bool near(QColor const& a, QColor const& b)
{
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60
        && std::abs(a.blue() - b.blue()) < 60;
}

std::vector<int> tickColumns(QImage const& image)
{
    std::vector<int> columns;
    int const y = image.height() - 3;
    for (int x = 0; x < image.width(); ++x) {
        if (near(image.pixelColor(x, y), kTicks))
            columns.push_back(x);
    }
    return columns;
}

int textPixels(QImage const& image, int from, int to)
{
    int count = 0;
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x) {
        for (int y = 0; y < image.height() - 16; ++y)
            count += image.pixelColor(x, y).blue() > 128 && image.pixelColor(x, y).red() < 128 ? 1 : 0;
    }
    return count;
}

TEST(TimelineRuler, TicksEveryTwentyPixelsAndLabelsEveryHundred)
{
    auto ruler = makeRuler(5);
    QImage const image = ruler->grab().toImage();
    std::vector<int> const columns = tickColumns(image);
    std::vector<int> expected;
    // Column 0 carries the delimiter line.
    for (int x = 20; x < 400; x += 20)
        expected.push_back(x);
    EXPECT_EQ(columns, expected);
    // Big ticks are taller.
    EXPECT_TRUE(near(image.pixelColor(100, image.height() - 12), kTicks));
    EXPECT_FALSE(near(image.pixelColor(120, image.height() - 12), kTicks));
    for (int label : {0, 100, 200, 300})
        EXPECT_GT(textPixels(image, label + 2, label + 60), 0) << "a label right of " << label;
    for (int label : {100, 200, 300})
        EXPECT_EQ(textPixels(image, label - 3, label + 1), 0) << "a label starts right of its tick " << label;
}

TEST(TimelineRuler, SmallIntervalOfNoLengthDrawsNoTicks)
{
    for (auto const& [count, interval] : {std::pair<int, qlonglong> {0, 5000}, {6000, 5000}, {-3, 5000}, {5, 0}}) {
        auto ruler = makeRuler(count, interval);
        QImage const image = ruler->grab().toImage();
        EXPECT_TRUE(tickColumns(image).empty()) << count << " ticks in " << interval;
    }
}

TEST(TimelineRuler, ChangingThePositionWithoutMarkerOrScrollBarIsSafe)
{
    auto ruler = makeRuler(5);
    ruler->changePosition(390);
    ruler->changePosition(-20);
    EXPECT_EQ(ruler->position(), 0);
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 1000);
    ruler->setScrollBar(&bar);
    ruler->changePosition(395);
    EXPECT_EQ(bar.value(), 0) << "without a play marker nothing moves";
}

// The paint events of the ruler in the timeline's widget, and the parts they paint.
class PaintCount : public QObject
{
public:
    std::vector<QRect> parts;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            parts.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

class ShownRuler : public TimelineSceneTest::SceneFixture
{
protected:
    ShownRuler()
    {
        TimelineRuler* ruler = widget.ruler();
        ruler->setDelimiterLineColor(QColor(250, 0, 250));
        ruler->setTicksColor(kTicks);
        ruler->setTextColor(kText);
        QPixmap picker(9, 12);
        picker.fill(QColor(0, 160, 0));
        ruler->setMarkerIndicator(picker);
        widget.show();
        TimelineSceneTest::settle();
        ruler->installEventFilter(&count);
    }

    // What the window shows of the ruler, not a fresh paint of it.
    QImage shown() const
    {
        TimelineRuler const* ruler = widget.ruler();
        QPoint const at = ruler->mapTo(ruler->window(), QPoint());
        return ruler->screen()
            ->grabWindow(ruler->window()->winId(), at.x(), at.y(), ruler->width(), ruler->height())
            .toImage();
    }

    // What a paint of the whole ruler shows.
    QImage repainted()
    {
        widget.ruler()->repaint();
        return shown();
    }

    qint64 markerPosition() const
    {
        return timeline->composition && timeline->composition->marker ? timeline->composition->marker->position : -1;
    }

    void moveMarker(qint64 to)
    {
        count.parts.clear();
        widget.scene()->markerUserChange(to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget.ruler()->position() == to && !count.parts.empty(); }));
        TimelineSceneTest::settle();
    }

    PaintCount count;
};

TEST_F(ShownRuler, AMovedPlayMarkerRepaintsItsOldAndNewPlacesAsAWholePaintDraws)
{
    using namespace TimelineSceneTest;
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 60000)}});
    for (qint64 to : {3000, 3500, 20000, 3000}) {
        moveMarker(to);
        std::vector<QRect> const parts = count.parts;
        ASSERT_FALSE(parts.empty());
        for (QRect const& part : parts)
            EXPECT_LT(part.width(), widget.ruler()->width()) << to << " repaints a part";
        QImage const image = shown();
        EXPECT_EQ(image, repainted()) << to;
    }
}

TEST_F(ShownRuler, EditsThatLeaveThePlayMarkerLeaveWhatAWholePaintDraws)
{
    using namespace TimelineSceneTest;
    Clip* first = makeClip();
    Clip* second = makeClip();
    put({{first, timing(MainVideo, 0, 8000)}, {second, timing(MainVideo, 8000, 4000)}});
    moveMarker(3000);
    struct Edit
    {
        char const* name;
        long long firstLength;
        long long secondStart;
    };
    for (Edit const& edit : {Edit {"a trim that ripples", 6000, 6000}, Edit {"its undoing", 8000, 8000},
             Edit {"a clip moved away", 8000, 20000}}) {
        put({{first, timing(MainVideo, 0, edit.firstLength)}, {second, timing(MainVideo, edit.secondStart, 4000)}});
        ASSERT_EQ(markerPosition(), 3000) << edit.name;
        QImage const image = shown();
        EXPECT_EQ(image, repainted()) << edit.name;
    }
}

TEST_F(ShownRuler, APartRepaintedDrawsTheDelimiterOnlyAtTheLeftEdge)
{
    TimelineRuler* ruler = widget.ruler();
    QImage const whole = repainted();
    ASSERT_EQ(whole.pixelColor(0, ruler->height() / 2), QColor(250, 0, 250));
    ruler->repaint(QRect(200, 0, 40, ruler->height()));
    EXPECT_EQ(shown(), whole);
}

// Items as boxes at (x, y) with a width; the scene is tall enough for every row.
class Steps : public ::testing::Test
{
protected:
    QGraphicsRectItem* add(double x, double y, double width)
    {
        auto* item = scene.addRect(0, 0, width, 10, Qt::NoPen);
        item->setPos(x, y);
        maker.addItem(item);
        return item;
    }

    QGraphicsScene scene {0, 0, 1000, 200};
    StepMaker maker;
};

TEST_F(Steps, RowsSidewaysAndOverlaps)
{
    QGraphicsRectItem* a = add(0, 10.2, 100);
    QGraphicsRectItem* b = add(100, 10.9, 100);
    QGraphicsRectItem* c = add(290, 10.5, 50);
    QGraphicsRectItem* touching = add(200, 50, 100);
    QGraphicsRectItem* half = add(150, 90, 100);
    QGraphicsRectItem* full = add(90, 130, 200);
    add(240, 130, 100);
    QGraphicsRectItem* leftTie = add(40, 170, 150);
    QGraphicsRectItem* rightTie = add(190, 170, 150);
    EXPECT_EQ(maker.generateItemsMap().values(10).size(), 3) << "y 10.2, 10.5 and 10.9 share a row";
    struct Row
    {
        QGraphicsItem* from;
        StepMaker::Direction direction;
        QGraphicsItem* to;
        char const* what;
    };
    Row const rows[] = {
        {a, StepMaker::Right, b, "right to the next in the row"},
        {b, StepMaker::Right, c, "gaps do not matter sideways"},
        {c, StepMaker::Right, c, "the last stays"},
        {a, StepMaker::Left, a, "the first stays"},
        {b, StepMaker::Down, half, "an item only touching at an edge is no target"},
        {touching, StepMaker::Up, c, "the row above with an overlap"},
        {half, StepMaker::Down, full, "a full cover beats a part"},
        {b, StepMaker::Up, b, "nothing above"},
        {full, StepMaker::Down, leftTie, "equal overlaps go left"},
        {leftTie, StepMaker::Down, leftTie, "nothing below"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(maker.nextStepItem(row.from, row.direction), row.to) << row.what;
    (void)rightTie;
}

} // namespace
