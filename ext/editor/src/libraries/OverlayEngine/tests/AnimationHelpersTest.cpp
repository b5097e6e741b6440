#include "PropertyAnimationControlled.h"
#include "RelativeTimeMediator.h"
#include "SequentialAnimationControlled.h"
#include "TimelineAnimationWrapper.h"
#include "VisibleCharUpdater.h"

#include <QAbstractAnimation>
#include <QFontInfo>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QPauseAnimation>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimeLine>

#include <vector>

#include <gtest/gtest.h>

namespace {

// A scene time line whose frame number is the time in ms.
class SceneTimeLine : public QTimeLine
{
public:
    SceneTimeLine()
        : QTimeLine(10000)
    {
        setFrameRange(0, 10000);
        setEasingCurve(QEasingCurve::Linear);
    }
};

std::vector<int> ints(QSignalSpy const& spy)
{
    std::vector<int> values;
    for (QList<QVariant> const& arguments : spy)
        values.push_back(arguments.at(0).toInt());
    return values;
}

TEST(RelativeTimeMediator, ShiftsTheTimesOfItsRangeAndPassesNoOthers)
{
    SceneTimeLine timeLine;
    RelativeTimeMediator mediator(&timeLine);
    mediator.setRelativeRange(1000, 3000);
    EXPECT_EQ(mediator.range(), qMakePair(1000, 3000));
    QSignalSpy local(&mediator, &RelativeTimeMediator::timeChanged);
    QSignalSpy source(&mediator, &RelativeTimeMediator::sourceTimeChanged);

    for (int const time : {999, 1000, 2000, 3000, 3001})
        timeLine.setCurrentTime(time);
    EXPECT_EQ(ints(local), (std::vector<int> {0, 1000, 2000}));
    EXPECT_EQ(ints(source), (std::vector<int> {999, 1000, 2000, 3000, 3001}));
}

// An animation that records every time it is put at.
class RecordingAnimation : public QAbstractAnimation
{
public:
    int duration() const override { return 1000; }
    std::vector<int> times;

protected:
    void updateCurrentTime(int time) override { times.push_back(time); }
};

TEST(TimelineAnimationWrapper, HoldsTheAnimationPausedAndSeeksItOncePerNewTime)
{
    auto* animation = new RecordingAnimation;
    QPointer<QAbstractAnimation> guard(animation);
    {
        TimelineAnimationWrapper wrapper(animation);
        EXPECT_EQ(animation->parent(), &wrapper);

        wrapper.setCurrentTime(5000);
        EXPECT_EQ(animation->currentTime(), 1000) << "past the end is the end";
        ASSERT_FALSE(animation->times.empty());
        EXPECT_EQ(animation->times.back(), 1000);

        // Put at its end the animation stops itself; the same time again is not set again, there or before.
        animation->times.clear();
        wrapper.setCurrentTime(5000);
        wrapper.setCurrentTime(1000);
        EXPECT_TRUE(animation->times.empty());
        wrapper.setCurrentTime(400);
        EXPECT_EQ(animation->state(), QAbstractAnimation::Paused);
        ASSERT_FALSE(animation->times.empty());
        EXPECT_EQ(animation->times.back(), 400);
        animation->times.clear();
        wrapper.setCurrentTime(400);
        EXPECT_TRUE(animation->times.empty());

        // Stopped from outside: restarted, paused and put at the time even though it is already there.
        animation->stop();
        ASSERT_EQ(animation->currentTime(), 400);
        animation->times.clear();
        wrapper.setCurrentTime(400);
        EXPECT_EQ(animation->state(), QAbstractAnimation::Paused);
        ASSERT_FALSE(animation->times.empty());
        EXPECT_EQ(animation->times.back(), 400);
    }
    EXPECT_TRUE(guard.isNull()) << "the wrapper owns the animation";
}

// A target whose property counts its writes.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double level READ level WRITE setLevel)
public:
    double level() const { return m_level; }
    void setLevel(double value)
    {
        m_level = value;
        ++writes;
    }
    int writes = 0;

private:
    double m_level = 0.25;
};

TEST(PropertyAnimationControlled, WritesOnlyWhileSeekedAndPutsTheDefaultBack)
{
    Target target;
    auto* animation = new PropertyAnimationControlled(&target, "level");
    animation->setStartValue(1.0);
    animation->setEndValue(2.0);
    animation->setDuration(30);

    QSignalSpy finished(animation, &QAbstractAnimation::finished);
    animation->start(QAbstractAnimation::KeepWhenStopped);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(target.writes, 0) << "run by Qt's animation timer";
    EXPECT_EQ(target.level(), 0.25);

    TimelineAnimationWrapper wrapper(animation);
    wrapper.setCurrentTime(15);
    EXPECT_DOUBLE_EQ(target.level(), 1.5);
    animation->restoreTargetDefaultValue();
    EXPECT_EQ(target.level(), 0.25);
}

// An item whose opacity and position are animated.
class Box : public QGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
    void paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*) override { }
};

PropertyAnimationControlled* animate(Box& box, char const* property, QVariant from, QVariant to)
{
    auto* animation = new PropertyAnimationControlled(&box, property);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(1000);
    return animation;
}

TEST(SequentialAnimationControlled, KeepsThePropertiesOfChildrenNotCurrentAtTheirDefaults)
{
    Box box;
    box.setOpacity(0.8);
    box.setPos(5, 5);
    auto* sequence = new SequentialAnimationControlled;
    sequence->addAnimation(animate(box, "opacity", 0.2, 1.0));
    sequence->addAnimation(animate(box, "pos", QPointF(0, 0), QPointF(100, 0)));
    sequence->addAnimation(new QPauseAnimation(1000));
    TimelineAnimationWrapper wrapper(sequence);

    struct Step
    {
        int time;
        double opacity;
        QPointF pos;
    };
    Step const steps[] = {
        {500, 0.6, QPointF(5, 5)},
        {1500, 0.8, QPointF(50, 0)},
        {500, 0.6, QPointF(5, 5)},
        {1750, 0.8, QPointF(75, 0)},
        {2500, 0.8, QPointF(5, 5)}, // a pause is current
        {500, 0.6, QPointF(5, 5)},
    };
    for (Step const& step : steps) {
        wrapper.setCurrentTime(step.time);
        EXPECT_NEAR(box.opacity(), step.opacity, 1e-9) << step.time;
        EXPECT_EQ(box.pos(), step.pos) << step.time;
    }
}

TEST(SequentialAnimationControlled, LeavesAPropertyToTheCurrentChildThatAnimatesIt)
{
    Box box;
    box.setPos(5, 5);
    auto* sequence = new SequentialAnimationControlled;
    sequence->addAnimation(animate(box, "pos", QPointF(0, 0), QPointF(100, 0)));
    sequence->addAnimation(animate(box, "pos", QPointF(100, 0), QPointF(200, 0)));
    TimelineAnimationWrapper wrapper(sequence);

    wrapper.setCurrentTime(1500);
    EXPECT_EQ(box.pos(), QPointF(150, 0));
    wrapper.setCurrentTime(250);
    EXPECT_EQ(box.pos(), QPointF(25, 0));
}

TEST(AnimationHelpers, ASceneTimeLineDrivesAnItemThroughItsMediatorAndWrapper)
{
    SceneTimeLine timeLine;
    Target target;
    auto* animation = new PropertyAnimationControlled(&target, "level");
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(2000);
    RelativeTimeMediator mediator(&timeLine);
    mediator.setRelativeRange(4000, 8000);
    TimelineAnimationWrapper wrapper(animation);
    QObject::connect(
        &mediator, &RelativeTimeMediator::timeChanged, &wrapper, &TimelineAnimationWrapper::setCurrentTime);

    struct Step
    {
        int sceneTime;
        double level;
    };
    Step const steps[] = {{3000, 0.25}, {5000, 0.5}, {7000, 1.0}, {9000, 1.0}, {4000, 0.0}, {1000, 0.0}};
    for (Step const& step : steps) {
        timeLine.setCurrentTime(step.sceneTime);
        EXPECT_DOUBLE_EQ(target.level(), step.level) << step.sceneTime;
    }
}

// Renders the item alone into a transparent image.
QImage render(QGraphicsTextItem& item, QSize const& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

bool inkInColumns(QImage const& image, int from, int to)
{
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

bool sameColumns(QImage const& a, QImage const& b, int from, int to)
{
    for (int x = std::max(0, from); x < std::min(to, a.width()); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

TEST(VisibleCharUpdater, HidesCharactersInPlaceAndShowsTheRest)
{
    QString const html = "<span style=\"font-family:'DejaVu Sans'; font-size:30px; color:#ffffff\">WIDE</span>"
                         "<span style=\"color:#ffff00\">mix</span>";
    // The second run takes the item's font.
    QFont font("DejaVu Sans Mono");
    font.setPixelSize(40);
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono") << "the test needs fonts-dejavu-core";
    QFont sans("DejaVu Sans");
    ASSERT_EQ(QFontInfo(sans).family(), "DejaVu Sans") << "the test needs fonts-dejavu-core";

    QGraphicsTextItem item;
    item.setFont(font);
    item.setHtml(html);
    QSize const size = item.boundingRect().size().toSize();
    QImage const full = render(item, size);
    int const count = 7; // "WIDEmix"
    ASSERT_EQ(item.document()->characterCount(), count + 1);
    // The characters' left edges in item coordinates, and the end of the text (the full text's layout:
    // the updater replaces the blocks).
    std::vector<int> edges;
    QTextLine const line = item.document()->begin().layout()->lineAt(0);
    for (int position = 0; position <= count; ++position)
        edges.push_back(int(item.document()->documentMargin() + line.cursorToX(position)));
    auto edge = [&edges](int position) { return edges.at(position); };
    ASSERT_TRUE(inkInColumns(full, edge(0), edge(count)));

    QSignalSpy changed(item.document(), &QTextDocument::contentsChanged);
    auto* forward = new VisibleCharUpdater(count, &item, false);
    auto* reversed = new VisibleCharUpdater(count, &item, true);
    EXPECT_EQ(forward->parent(), &item);
    EXPECT_EQ(changed.count(), 0) << "the text is left alone until the first count";

    struct Case
    {
        bool reverse;
        int requested;
        int stored;
        int shownFrom; // the characters [shownFrom, shownTo) are the full text's, the rest is transparent
        int shownTo;
    };
    Case const cases[] = {
        {false, 2, 2, 0, 2},
        {false, -3, 0, 0, 0},
        {false, 5, 5, 0, 5},
        {false, 100, count, 0, count},
        {true, 3, 3, count - 3, count},
        {true, 0, 0, 0, 0},
    };
    for (Case const& c : cases) {
        VisibleCharUpdater* used = c.reverse ? reversed : forward;
        changed.clear();
        used->setCurrentVisibleChar(c.requested);
        used->setCurrentVisibleChar(c.requested);
        EXPECT_EQ(used->currentVisibleChar(), c.stored) << c.requested;
        EXPECT_EQ(changed.count(), 1) << c.requested << ": changed once";
        EXPECT_EQ(item.document()->toPlainText(), "WIDEmix");

        QImage const shown = render(item, size);
        int const from = c.shownFrom == c.shownTo ? edge(0) : edge(c.shownFrom);
        int const to = c.shownFrom == c.shownTo ? edge(0) : edge(c.shownTo);
        // A glyph may reach a pixel past its advance: probe one pixel inside the edges between shown and
        // hidden characters.
        EXPECT_TRUE(sameColumns(full, shown, from + 1, to - 1)) << c.requested << (c.reverse ? " reversed" : "");
        EXPECT_FALSE(inkInColumns(shown, 0, from - 1)) << c.requested << (c.reverse ? " reversed" : "");
        EXPECT_FALSE(inkInColumns(shown, to + 1, size.width())) << c.requested << (c.reverse ? " reversed" : "");
    }
}

} // namespace

#include "AnimationHelpersTest.moc"
