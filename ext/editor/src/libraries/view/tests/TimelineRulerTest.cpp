#include "Timeline/StepMaker.h"
#include "Timeline/TimelineRuler.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QScrollBar>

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
    return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 && std::abs(a.blue() - b.blue()) < 60;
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
