#include "Overlay/Item.h"
#include "Overlay/TitleHelper.h"

#include "PropertyAnimationControlled.h"
#include "SequentialAnimationControlled.h"
#include "TextAlgorithms.h"
#include "TimelineAnimationWrapper.h"
#include "TimerItem/TimerItem.h"
#include "TitleItem/TitleItem.h"
#include "VideoItem/VideoItem.h"

#include <gfxbase/GraphicsEffectClip.h>
#include <gfxbase/GraphicsEffectClipPathRotated.h>
#include <gfxbase/GraphicsEffectGradientNoise.h>
#include <gfxsvg/SvgItem.h>

#include <QAbstractAnimation>
#include <QFontInfo>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPauseAnimation>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimeLine>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>
#include <Util/HandOver.h>

namespace {

QString const fontFamily = QStringLiteral("DejaVu Sans");

std::string titleHtml(QString const& text = QStringLiteral("Title"))
{
    return QStringLiteral("<p style=\"font-family:'%1'; font-size:40px; color:#ffffff\">%2</p>")
        .arg(fontFamily, text)
        .toStdString();
}

std::string const svgSquare = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                              "viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#00ff00\"/></svg>";

Overlay::Item overlayItem(int type, std::string const& text, QTransform const& transform = QTransform(),
    std::string const& role = std::string())
{
    Overlay::Item item;
    item.type = static_cast<Overlay::Item::Type>(type);
    item.text = text;
    item.transform = Types::Transform::fromQTransform(transform);
    item.scriptRole = role;
    item.textWidth = 400;
    return item;
}

// An item of fixed bounds that paints them white.
class Box : public QGraphicsObject
{
public:
    explicit Box(QRectF const& bounds)
        : m_bounds(bounds)
    { }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*) override
    {
        painter->fillRect(m_bounds, Qt::white);
    }

private:
    QRectF m_bounds;
};

// A scene with a time line whose frame number is its time in ms, as overlays have it.
struct TimedScene
{
    // A power of two keeps frame numbers equal to times in ms.
    static constexpr int length = 65536;

    explicit TimedScene(QSizeF const& size = QSizeF(1280, 720))
        : scene(QRectF(QPointF(), size))
    {
        timeline.setDuration(length);
        timeline.setFrameRange(0, length);
        timeline.setEasingCurve(QEasingCurve::Linear);
    }

    SceneTiming timing(int start, int end, double speed = 1.0) const
    {
        return SceneTiming {start, end, speed, &timeline};
    }

    void moveTo(int ms)
    {
        timeline.setCurrentTime(ms);
        ASSERT_EQ(timeline.currentFrame(), ms);
    }

    Box* addBox(QRectF const& bounds, QPointF const& pos)
    {
        auto* box = new Box(bounds);
        box->setPos(pos);
        scene.addItem(box);
        return box;
    }

    QGraphicsScene scene;
    QTimeLine timeline;
};

// Adds a role to the registry for one test.
struct RegisteredRole
{
    RegisteredRole(QString const& name, RoleFactory const& factory)
        : name(name)
    {
        TitleHelper::standardRoleMap[name] = factory;
    }
    ~RegisteredRole() { TitleHelper::standardRoleMap.erase(name); }
    QString name;
};

void expectSameTransform(QTransform const& actual, QTransform const& expected)
{
    EXPECT_NEAR(actual.m11(), expected.m11(), 1e-9);
    EXPECT_NEAR(actual.m12(), expected.m12(), 1e-9);
    EXPECT_NEAR(actual.m21(), expected.m21(), 1e-9);
    EXPECT_NEAR(actual.m22(), expected.m22(), 1e-9);
    EXPECT_NEAR(actual.dx(), expected.dx(), 1e-9);
    EXPECT_NEAR(actual.dy(), expected.dy(), 1e-9);
}

TEST(TitleToolkitItems, StoredPlacementIsRescaledFromTheReferenceSceneOntoTheSceneSize)
{
    struct Case
    {
        QSizeF scene;
        qreal scale;
    };
    // A size that passes a fuzzy comparison with the reference size keeps the stored placement exactly.
    Case const cases[] = {{{1280, 720}, 1.0}, {{1920, 1080}, 1.5}, {{640, 360}, 0.5}, {{1280 + 1e-10, 720}, 1.0}};
    QTransform const stored = QTransform().rotate(10) * QTransform::fromTranslate(100, 50);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.scene.width());
        QTransform const expected = stored * QTransform::fromScale(c.scale, c.scale);
        expectSameTransform(TitleHelper::referenceRescale(c.scene), QTransform::fromScale(c.scale, c.scale));

        std::unique_ptr<TitleItem> title(TitleHelper::createEditItem(overlayItem(1, titleHtml(), stored), c.scene));
        expectSameTransform(title->transform(), expected);
        if (c.scale == 1.0) {
            EXPECT_EQ(title->transform(), stored);
        }
        std::unique_ptr<SvgItem> svg(TitleHelper::createEditItemSvg(overlayItem(2, svgSquare, stored), c.scene, 1000));
        expectSameTransform(svg->transform(), expected);
        std::unique_ptr<VideoItem> video(
            TitleHelper::createEditItemVideo(overlayItem(8, "resource=x", stored), c.scene, 0));
        expectSameTransform(video->transform(), expected);
    }
}

TEST(TitleToolkitItems, EachKindGetsItsGraphicsItemAndOtherKindsNone)
{
    enum Made { None, Title, Timer, Svg, Video };
    struct Case
    {
        int type;
        Made made;
    };
    Case const cases[] = {{1, Title}, {4, Timer}, {2, Svg}, {8, Video}, {0, None}, {3, None}, {5, None}, {6, None},
        {7, None}, {9, None}, {16, None}, {-1, None}};
    TimedScene s(QSizeF(1919.6, 1080.4));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        Overlay::Item const item = overlayItem(c.type, c.type == 2 ? svgSquare : titleHtml());
        std::unique_ptr<QGraphicsObject> made(
            TitleHelper::createGraphicsItem(item, s.scene.sceneRect().size(), s.timing(500, 3500, 2.0)));
        switch (c.made) {
        case None:
            EXPECT_EQ(made, nullptr);
            continue;
        case Title:
            EXPECT_NE(dynamic_cast<TitleItem*>(made.get()), nullptr);
            EXPECT_EQ(dynamic_cast<TimerItem*>(made.get()), nullptr);
            break;
        case Timer:
            EXPECT_NE(dynamic_cast<TimerItem*>(made.get()), nullptr);
            break;
        case Svg: {
            auto* svg = dynamic_cast<SvgItem*>(made.get());
            ASSERT_NE(svg, nullptr);
            EXPECT_EQ(svg->flags(), QGraphicsItem::ItemClipsToShape);
            EXPECT_EQ(svg->duration(), 3000);
            EXPECT_EQ(svg->animationSpeed(), 2.0);
            EXPECT_EQ(svg->transformOriginPoint(), svg->boundingRect().center());
            break;
        }
        case Video: {
            auto* video = dynamic_cast<VideoItem*>(made.get());
            ASSERT_NE(video, nullptr);
            EXPECT_EQ(video->sceneSize(), QSizeF(1920, 1080));
            break;
        }
        }
        EXPECT_EQ(made->property("cacheType").toInt(), 3);
        EXPECT_EQ(made->cacheMode(), QGraphicsItem::NoCache);
    }
}

TEST(TitleToolkitItems, ATextItemIsFilledFromTheStoredItemWithUndoOnAfterwards)
{
    Overlay::Item item = overlayItem(1, titleHtml(QStringLiteral("Outlined")));
    item.textWidth = 333;
    item.arcRadius = 250;
    item.outline = Types::Pen::fromQPen(QPen(QColor(10, 20, 30, 200), 3));
    std::unique_ptr<TitleItem> title(TitleHelper::createEditItem(item, QSizeF(1280, 720)));
    QTextDocument* document = title->document();

    EXPECT_EQ(document->toPlainText(), QStringLiteral("Outlined"));
    EXPECT_TRUE(document->isUndoRedoEnabled());
    EXPECT_EQ(document->availableUndoSteps(), 0);
    EXPECT_EQ(document->textWidth(), 333);
    EXPECT_EQ(title->arcRadius(), 250);
    EXPECT_EQ(QFontInfo(document->defaultFont()).family(), fontFamily);
    EXPECT_EQ(title->transformOriginPoint(), title->boundingRect().center());
    QPen const outline = ExtractDefaultFormat(*document).property(QTextFormat::TextOutline).value<QPen>();
    EXPECT_EQ(outline.color(), QColor(10, 20, 30, 200));
    EXPECT_EQ(outline.width(), 3);
    // Text typed later at a block start takes the outline too.
    QTextCursor cursor(document);
    EXPECT_EQ(cursor.blockCharFormat().property(QTextFormat::TextOutline).value<QPen>().width(), 3);
}

TEST(TitleToolkitItems, ATimerItemStartsFromDefaultSettingsAndTakesTheStoredComment)
{
    struct Case
    {
        std::string comment;
        int startTime;
        char const* format;
        QRgb background;
        bool reverse;
    };
    Case const cases[] = {
        {"", 0, "hh:mm:ss:zzz", 0xff000000u, false},
        {"<!-- start-time:-5000; format:mm:ss; background-color:4278190335; reverse:1; -->", -5000, "mm:ss",
            0xff0000ffu, true},
        {"<!-- start-time:7; broken -->", 0, "hh:mm:ss:zzz", 0xff000000u, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.comment);
        std::unique_ptr<TitleItem> made(
            TitleHelper::createEditItem(overlayItem(4, titleHtml(QStringLiteral("00:00")) + c.comment), {1280, 720}));
        auto* timer = dynamic_cast<TimerItem*>(made.get());
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->settings().startTime, c.startTime);
        EXPECT_EQ(timer->settings().format.toStdString(), c.format);
        EXPECT_EQ(timer->settings().backgroundColor.rgba(), c.background);
        EXPECT_EQ(timer->settings().reverse, c.reverse);
    }
}

TEST(TitleToolkitTiming, AnElementThatNeverLivesOrHasNoKindAddsNothing)
{
    struct Case
    {
        int type;
        int start, end;
    };
    Case const cases[] = {{1, 1000, 1000}, {1, 2000, 1000}, {3, 0, 1000}, {0, 0, 1000}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type * 10000 + c.start);
        TimedScene s;
        EXPECT_EQ(
            TitleHelper::addTimedItem(overlayItem(c.type, titleHtml()), s.timing(c.start, c.end), &s.scene), nullptr);
        EXPECT_TRUE(s.scene.items().isEmpty());
    }
}

// Records, at every time it is given, whether its item is visible.
class VisibilityProbe : public QAbstractAnimation
{
public:
    VisibilityProbe(QGraphicsObject* item, int duration)
        : QAbstractAnimation(item)
        , m_item(item)
        , m_duration(duration)
    { }
    int duration() const override { return m_duration; }
    std::vector<bool> seen;

protected:
    void updateCurrentTime(int) override { seen.push_back(m_item->isVisible()); }

private:
    QGraphicsObject* m_item;
    int m_duration;
};

TEST(TitleToolkitTiming, AnItemIsShownWithinItsLifeAndItsRoleHoldsOutsideIt)
{
    TimedScene s;
    RegisteredRole const role(QStringLiteral("Test Slide"), [](QGraphicsObject* item, SceneTiming const& timing) {
        return TitleHelper::addPropertyAnimation(item, "x", timing.end - timing.start, 0.0, 1000.0);
    });
    QGraphicsObject* item = TitleHelper::addTimedItem(
        overlayItem(1, titleHtml(), QTransform(), "Test Slide"), s.timing(1000, 5000), &s.scene);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->scene(), &s.scene);

    struct Step
    {
        int time;
        bool visible;
        double x;
    };
    // In steps: outside the life the item is hidden and keeps what its animation last set.
    Step const steps[] = {{10, false, 0}, {1000, true, 0}, {3000, true, 500}, {7000, false, 500}, {2000, true, 250},
        {5000, false, 1000}, {900, false, 1000}, {4000, true, 750}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.time);
        s.moveTo(step.time);
        EXPECT_EQ(item->isVisible(), step.visible);
        EXPECT_DOUBLE_EQ(item->x(), step.x);
    }
}

TEST(TitleToolkitTiming, AnItemIsShownBeforeItsRoleIsSeekedToTheSameTime)
{
    TimedScene s;
    VisibilityProbe* probe = nullptr;
    RegisteredRole const role(QStringLiteral("Test Probe"), [&probe](QGraphicsObject* item, SceneTiming const& timing) {
        probe = new VisibilityProbe(item, timing.end - timing.start);
        return probe;
    });
    TitleHelper::addTimedItem(overlayItem(1, titleHtml(), QTransform(), "Test Probe"), s.timing(1000, 5000), &s.scene);
    ASSERT_NE(probe, nullptr);
    s.moveTo(500);
    s.moveTo(2000);
    s.moveTo(3000);
    ASSERT_FALSE(probe->seen.empty());
    for (bool visible : probe->seen)
        EXPECT_TRUE(visible);
}

TEST(TitleToolkitTiming, StandardRolesAreFoundByTheirExactNameOnly)
{
    RegisteredRole const role(QStringLiteral("Test Fade"), [](QGraphicsObject* item, SceneTiming const& timing) {
        return TitleHelper::addPropertyAnimation(item, "opacity", timing.end - timing.start, 0.0, 1.0);
    });
    RegisteredRole const none(QStringLiteral("Test None"),
        [](QGraphicsObject*, SceneTiming const&) -> QAbstractAnimation* { return nullptr; });
    struct Case
    {
        char const* role;
        bool animated;
    };
    Case const cases[] = {{"Test Fade", true}, {"test fade", false}, {"Test Fade ", false}, {"TestFade", false},
        {"", false}, {"Test None", false}, {"Unknown", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.role);
        TimedScene s;
        QGraphicsObject* item
            = TitleHelper::addTimedItem(overlayItem(1, titleHtml(), QTransform(), c.role), s.timing(0, 4000), &s.scene);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->findChildren<TimelineAnimationWrapper*>().size(), c.animated ? 1 : 0);
        s.moveTo(2000);
        EXPECT_TRUE(item->isVisible());
        EXPECT_DOUBLE_EQ(item->opacity(), c.animated ? 0.5 : 1.0);
    }
}

TEST(TitleToolkitShapes, FadeTailKeepsAtLeastASecondOfPauseAndShortensOrDropsTheFade)
{
    struct Case
    {
        int total;
        int pause;
        int fade; // 0: none
    };
    // An animation of 2000 ms and a fade of 1000 ms asked for.
    Case const cases[] = {{5000, 2000, 1000}, {3500, 1000, 500}, {3000, 1000, 0}, {2500, 1000, 0}, {8000, 5000, 1000}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.total);
        TimedScene s;
        Box* box = s.addBox(QRectF(0, 0, 100, 50), QPointF(0, 0));
        auto* slide = TitleHelper::addPropertyAnimation(box, "x", 2000, -100.0, 0.0);
        SequentialAnimationControlled* group = TitleHelper::addFadeOutToAnimation(slide, box, c.total, 1000);
        ASSERT_EQ(group->parent(), box);
        ASSERT_EQ(group->animationCount(), c.fade ? 3 : 2);
        EXPECT_EQ(group->animationAt(0), slide);
        auto* pause = qobject_cast<QPauseAnimation*>(group->animationAt(1));
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->duration(), c.pause);
        if (c.fade) {
            EXPECT_EQ(group->animationAt(2)->duration(), c.fade);
        }

        TitleHelper::addTimingWrapper(box, group, s.timing(0, c.total));
        s.moveTo(1000);
        EXPECT_DOUBLE_EQ(box->x(), -50);
        EXPECT_DOUBLE_EQ(box->opacity(), 1.0);
        s.moveTo(2000 + c.pause / 2);
        EXPECT_DOUBLE_EQ(box->x(), 0);
        EXPECT_DOUBLE_EQ(box->opacity(), 1.0);
        if (c.fade) {
            s.moveTo(2000 + c.pause + c.fade / 2);
            EXPECT_NEAR(box->opacity(), 0.5, 1e-3);
        }
        s.moveTo(c.total);
        EXPECT_DOUBLE_EQ(box->opacity(), c.fade ? 0.0 : 1.0);
        EXPECT_DOUBLE_EQ(box->x(), 0);
    }
}

TEST(TitleToolkitShapes, ZoomLastsTheShorterOfTheLifeAndFourSecondsBySpeedThenHolds)
{
    struct Case
    {
        int life;
        double speed;
        bool zoomOut;
        int zoom;
        int hold;
    };
    Case const cases[] = {{10000, 2.0, false, 2000, 8000}, {1500, 1.0, false, 1500, 0}, {10000, 0.5, true, 8000, 2000},
        {10000, 1.0, true, 4000, 6000}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.life + c.speed);
        TimedScene s;
        // 100 high: 60 % of that is 60, which fills 720 at a factor of 12.
        Box* box = s.addBox(QRectF(-100, -50, 200, 100), QPointF(640, 360));
        double const factor = 12.0;
        SceneTiming const timing = s.timing(1000, 1000 + c.life, c.speed);
        SequentialAnimationControlled* group = TitleHelper::makeZoomAnimation(box, timing, c.zoomOut);
        double const from = c.zoomOut ? factor : 1.0;
        double const to = c.zoomOut ? 1.0 : factor;
        // Set at once to where the zoom ends.
        EXPECT_NEAR(box->scale(), to, 1e-9);
        ASSERT_EQ(group->animationCount(), 2);
        EXPECT_EQ(group->animationAt(0)->duration(), c.zoom);
        EXPECT_EQ(group->animationAt(1)->duration(), c.hold);

        TitleHelper::addTimingWrapper(box, group, timing);
        s.moveTo(1000);
        EXPECT_NEAR(box->scale(), from, 1e-9);
        s.moveTo(1000 + c.zoom / 2);
        EXPECT_NEAR(box->scale(), (from + to) / 2, 1e-3);
        s.moveTo(1000 + c.zoom);
        EXPECT_NEAR(box->scale(), to, 1e-9);
        s.moveTo(1000 + c.life);
        EXPECT_NEAR(box->scale(), to, 1e-9);
    }
}

TEST(TitleToolkitShapes, ZoomOfAnItemWithoutHeightStaysAtScaleOne)
{
    for (bool zoomOut : {false, true}) {
        SCOPED_TRACE(zoomOut);
        TimedScene s;
        Box* box = s.addBox(QRectF(0, 0, 200, 0), QPointF(100, 100));
        SceneTiming const timing = s.timing(0, 4000);
        TitleHelper::addTimingWrapper(box, TitleHelper::makeZoomAnimation(box, timing, zoomOut), timing);
        for (int time : {1, 2000, 4000}) {
            s.moveTo(time);
            EXPECT_TRUE(std::isfinite(box->scale()));
            EXPECT_DOUBLE_EQ(box->scale(), 1.0);
        }
    }
}

TEST(TitleToolkitShapes, ShiftMovesTheItemByItsSizeIntoOrOutOfItsRestingPlace)
{
    using D = TitleHelper::Direction;
    struct Case
    {
        D direction;
        bool appearing;
        char const* property;
        double from, to;
    };
    // A 100 x 50 item at (200, 300).
    Case const cases[] = {
        {D::Up, true, "y", 350, 300},
        {D::Up, false, "y", 300, 250},
        {D::Down, true, "y", 250, 300},
        {D::Down, false, "y", 300, 350},
        {D::Left, true, "x", 300, 200},
        {D::Left, false, "x", 200, 100},
        {D::Right, true, "x", 100, 200},
        {D::Right, false, "x", 200, 300},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.direction) * 10 + c.appearing);
        TimedScene s;
        Box* box = s.addBox(QRectF(0, 0, 100, 50), QPointF(200, 300));
        SceneTiming const timing = s.timing(1000, 3000);
        PropertyAnimationControlled* shift = c.appearing
            ? TitleHelper::addShiftAppearing(box, timing, c.direction, QEasingCurve::Linear)
            : TitleHelper::addShiftDisappearing(box, timing, c.direction, QEasingCurve::Linear);
        EXPECT_EQ(shift->propertyName(), QByteArray(c.property));
        EXPECT_EQ(shift->duration(), 2000);
        TitleHelper::addTimingWrapper(box, shift, timing);
        for (int step = 0; step <= 2; ++step) {
            s.moveTo(1000 + step * 1000);
            EXPECT_DOUBLE_EQ(box->property(c.property).toDouble(), c.from + (c.to - c.from) * step / 2);
        }
    }
}

TEST(TitleToolkitShapes, SlideOpensFromAnEdgeLineAndClosesOntoTheOppositeOne)
{
    using D = TitleHelper::Direction;
    QRectF const b(10, 20, 100, 50);
    struct Case
    {
        D direction;
        bool appearing;
        QRectF from, to;
    };
    Case const cases[] = {
        {D::Up, true, QRectF(10, 70, 100, 0), b},
        {D::Down, true, QRectF(10, 20, 100, 0), b},
        {D::Left, true, QRectF(110, 20, 0, 50), b},
        {D::Right, true, QRectF(10, 20, 0, 50), b},
        {D::Up, false, b, QRectF(10, 20, 100, 0)},
        {D::Down, false, b, QRectF(10, 70, 100, 0)},
        {D::Left, false, b, QRectF(10, 20, 0, 50)},
        {D::Right, false, b, QRectF(110, 20, 0, 50)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.direction) * 10 + c.appearing);
        TimedScene s;
        Box* box = s.addBox(b, QPointF(300, 300));
        auto* clip = new GraphicsEffectClip(b);
        box->setGraphicsEffect(clip);
        SceneTiming const timing = s.timing(0, 1000);
        PropertyAnimationControlled* slide = c.appearing
            ? TitleHelper::addSlideEffectAppearing(box, clip, timing, c.direction, QEasingCurve::Linear)
            : TitleHelper::addSlideEffectDisappearing(box, clip, timing, c.direction, QEasingCurve::Linear);
        EXPECT_EQ(slide->parent(), clip);
        EXPECT_EQ(slide->duration(), 1000);
        TitleHelper::addTimingWrapper(box, slide, timing);
        s.moveTo(1);
        s.moveTo(0);
        EXPECT_EQ(clip->clipRect(), c.from);
        s.moveTo(1000);
        EXPECT_EQ(clip->clipRect(), c.to);
    }
}

TEST(TitleToolkitShapes, DefaultTransformKeepsTheScenePlacementWithoutTranslation)
{
    TimedScene s;
    Box* box = s.addBox(QRectF(0, 0, 100, 50), QPointF(10, 20));
    box->setTransform(QTransform().rotate(30) * QTransform::fromScale(2, 1) * QTransform::fromTranslate(40, 60));
    QRectF const placed = box->sceneBoundingRect();
    QPointF const position = box->scenePos();
    TitleHelper::setDefaultTransform(box);
    EXPECT_NEAR(box->transform().dx(), 0, 1e-9);
    EXPECT_NEAR(box->transform().dy(), 0, 1e-9);
    EXPECT_EQ(box->pos(), position);
    EXPECT_NEAR(box->sceneBoundingRect().left(), placed.left(), 1e-9);
    EXPECT_NEAR(box->sceneBoundingRect().top(), placed.top(), 1e-9);
    EXPECT_NEAR(box->sceneBoundingRect().width(), placed.width(), 1e-9);
    EXPECT_NEAR(box->sceneBoundingRect().height(), placed.height(), 1e-9);
}

TEST(TitleToolkitShapes, RollCarriesTheItemFromJustOutsideOneEdgeToJustOutsideTheOpposite)
{
    struct Case
    {
        bool vertical;
        bool reverse;
        double startOffset, endOffset;
        // The item's edge facing the scene at the start and the end, and the scene edge they touch.
        char startEdge, endEdge;
    };
    // b, t, l, r: bottom, top, left, right of the item touching the opposite scene edge.
    Case const cases[] = {
        {true, false, 0, 0, 't', 'b'},
        {true, true, 0, 0, 'b', 't'},
        {false, false, 0, 0, 'l', 'r'},
        {false, true, 0, 0, 'r', 'l'},
        {true, false, 30, -40, 't', 'b'},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.vertical * 10 + c.reverse);
        TimedScene s;
        Box* box = s.addBox(QRectF(0, 0, 100, 50), QPointF(400, 300));
        box->setTransform(QTransform::fromScale(2, 2) * QTransform::fromTranslate(15, 25));
        SceneTiming const timing = s.timing(0, 2000);
        PropertyAnimationControlled* roll = TitleHelper::makeRollAnimation(
            box, 2000, c.vertical, c.reverse, c.startOffset, c.endOffset, QEasingCurve::Linear);
        EXPECT_NEAR(box->transform().dx(), 0, 1e-9);
        TitleHelper::addTimingWrapper(box, roll, timing);
        QRectF const scene = s.scene.sceneRect();
        auto const touching = [&scene](QRectF const& r, char edge) {
            switch (edge) {
            case 't':
                return r.top() - scene.bottom();
            case 'b':
                return r.bottom() - scene.top();
            case 'l':
                return r.left() - scene.right();
            default:
                return r.right() - scene.left();
            }
        };
        s.moveTo(1);
        s.moveTo(0);
        EXPECT_NEAR(touching(box->sceneBoundingRect(), c.startEdge), c.startOffset, 1e-9);
        s.moveTo(2000);
        EXPECT_NEAR(touching(box->sceneBoundingRect(), c.endEdge), c.endOffset, 1e-9);
    }
}

TEST(TitleToolkitShapes, TimesBySpeedTruncateAndStayInRange)
{
    struct Case
    {
        double ms, speed;
        int time;
    };
    Case const cases[] = {{2000, 3, 666}, {2000, 1, 2000}, {4000, 2, 2000}, {1000, 0.3, 3333}, {-1000, 3, -333},
        {2000, 0, std::numeric_limits<int>::max()}, {2000, std::nan(""), 0},
        {1e12, 1, std::numeric_limits<int>::max()}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(TitleHelper::timeBySpeed(c.ms, c.speed), c.time);
    }
}

TEST(TitleToolkitThreads, ScenesAreBuiltAndDrawnOnSeveralWorkerThreadsAtOnce)
{
    Klipwerk::Test::QtWarnings const warnings;
    RegisteredRole const role(QStringLiteral("Test Worker Fade"), [](QGraphicsObject* item, SceneTiming const& timing) {
        return TitleHelper::addPropertyAnimation(item, "opacity", timing.end - timing.start, 0.0, 1.0);
    });
    std::vector<int> inkPixels(2, 0);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back(QThread::create([i, &inkPixels] {
            TimedScene s(QSizeF(640, 360));
            SceneTiming const timing = s.timing(0, 4000);
            TitleHelper::addTimedItem(
                overlayItem(1, titleHtml(), QTransform::fromTranslate(100, 100), "Test Worker Fade"), timing, &s.scene);
            TitleHelper::addTimedItem(overlayItem(2, svgSquare, QTransform::fromTranslate(800, 400)), timing, &s.scene);
            TitleHelper::addTimedItem(overlayItem(4, titleHtml(QStringLiteral("00:00"))), timing, &s.scene);
            TitleHelper::addTimedItem(overlayItem(8, "resource=none"), timing, &s.scene);
            QGraphicsObject* box = s.addBox(QRectF(0, 0, 10, 10), QPointF());
            auto* clip = new GraphicsEffectClip(box->boundingRect());
            box->setGraphicsEffect(clip);
            TitleHelper::addTimingWrapper(box,
                TitleHelper::addSlideEffectAppearing(box, clip, timing, TitleHelper::Left, QEasingCurve::Linear),
                timing);
            // Effects that draw through pictures of their item.
            QGraphicsObject* noisy = s.addBox(QRectF(0, 0, 100, 100), QPointF(500, 20));
            noisy->setGraphicsEffect(new GraphicsEffectGradientNoise);
            noisy->setOpacity(0.5);
            QPainterPath path;
            path.addRect(0, 0, 100, 50);
            QGraphicsObject* turned = s.addBox(QRectF(0, 0, 100, 100), QPointF(500, 200));
            turned->setGraphicsEffect(new GraphicsEffectClipPathRotated(0.0, path, QPointF(50, 50), QTransform()));
            for (int time : {1000, 2000, 3000}) {
                s.moveTo(time);
                QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                s.scene.render(&painter, QRectF(0, 0, 640, 360), QRectF(0, 0, 640, 360));
                painter.end();
                int ink = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
                inkPixels[i] += ink;
            }
        }));
    }
    for (auto& thread : threads) {
        Vorlix::Util::handOverAtEnd(thread.get());
        thread->start();
    }
    for (auto& thread : threads)
        ASSERT_TRUE(Vorlix::Util::waitTakingOver(thread.get(), 60000));
    for (int ink : inkPixels)
        EXPECT_GT(ink, 1000);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

} // namespace
