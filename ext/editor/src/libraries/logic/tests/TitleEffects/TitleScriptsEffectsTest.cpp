// The title scripts with effects of their own, observed on the real scene items after moving the scene's
// time line.

#include "Overlay/TitleScriptsEffects.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleHelper.h"

#include <gfxbase/CacheType.h>
#include <gfxbase/GraphicsEffectClip.h>
#include <gfxbase/GraphicsEffectClipPathRotated.h>

#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSemaphore>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimeLine>
#include <QTransform>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>
#include <Util/HandOver.h>

namespace {

QString const family = QStringLiteral("DejaVu Sans");

std::string paragraph(QString const& text)
{
    return QStringLiteral("<p style=\"font-family:'%1'; font-size:40px; color:#ffffff\">%2</p>")
        .arg(family, text)
        .toStdString();
}

Overlay::Item placed(Overlay::Item::Type type, std::string const& text, QPointF const& position)
{
    Overlay::Item item;
    item.type = type;
    item.text = text;
    item.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(position.x(), position.y()));
    item.textWidth = 400;
    return item;
}

Overlay::Item textItem(QString const& text, QPointF const& position = QPointF(100, 100))
{
    return placed(Overlay::Item::Text, paragraph(text), position);
}

Overlay::Item pictureItem(QPointF const& position = QPointF(50, 50))
{
    return placed(Overlay::Item::Svg,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">"
        "<rect width=\"200\" height=\"100\" fill=\"#ff0000\"/></svg>",
        position);
}

Overlay::Item timerItem(std::string const& settingsComment, QPointF const& position = QPointF(100, 100))
{
    return placed(Overlay::Item::Timer, paragraph(QStringLiteral("00:00")) + settingsComment, position);
}

Overlay::Preset presetOf(std::vector<Overlay::Item> const& items)
{
    Overlay::Preset preset;
    preset.items.assign(items.begin(), items.end());
    return preset;
}

// Qt keeps every graphics scene in one application-wide list without a lock, which a scene joins when it is
// made and leaves when it is destroyed: scenes of several threads are made and destroyed one at a time.
QMutex& sceneListMutex()
{
    static QMutex mutex;
    return mutex;
}

struct SceneListLock
{
    SceneListLock() { sceneListMutex().lock(); }
    ~SceneListLock() { sceneListMutex().unlock(); }
};

class ThreadScene : private SceneListLock, public QGraphicsScene
{
public:
    explicit ThreadScene(QRectF const& rect)
        : QGraphicsScene(rect)
    {
        sceneListMutex().unlock();
    }
    // Locked here, unlocked once the scene has left the list.
    ~ThreadScene() override { sceneListMutex().lock(); }
};

// A scene of the stored size and a time line whose frame number is the scene time in ms.
class TitleScene
{
public:
    explicit TitleScene(QSizeF const& size = QSizeF(1280, 720))
        : scene(QRectF(QPointF(), size))
        , timeLine(60000)
    {
        timeLine.setFrameRange(0, 60000);
        timeLine.setEasingCurve(QEasingCurve::Linear);
    }

    void build(
        ScriptDescription const& description, Overlay::Preset const& preset, int start, int end, double speed = 1.0)
    {
        SceneTiming timing;
        timing.start = start;
        timing.end = end;
        timing.speed = speed;
        timing.timeline = &timeLine;
        description.builder(preset, timing, &scene);
        items.clear();
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
            if (QGraphicsObject* object = item->toGraphicsObject(); object && !object->parentItem())
                items.push_back(object);
    }

    // The time line only signals a frame it is not at already.
    void seek(int time)
    {
        if (timeLine.currentFrame() == time)
            timeLine.setCurrentTime(time + 1);
        timeLine.setCurrentTime(time);
        ASSERT_EQ(timeLine.currentFrame(), time);
    }

    ThreadScene scene;
    QTimeLine timeLine;
    std::vector<QGraphicsObject*> items;
};

::testing::AssertionResult usesTestFont(QGraphicsObject* item)
{
    auto* text = qobject_cast<QGraphicsTextItem*>(item);
    if (!text)
        return ::testing::AssertionFailure() << "not a text item";
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QString const resolved = QFontInfo(cursor.charFormat().font()).family();
    if (resolved == family)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the font resolved to " << resolved.toStdString();
}

// How many times the item's scaled bounds cover the scene in the direction they cover it least.
double sceneCoverage(QGraphicsObject* item)
{
    QRectF const bounds = item->boundingRect();
    QRectF const scene = item->scene()->sceneRect();
    return std::min(item->scale() * bounds.width() / scene.width(), item->scale() * bounds.height() / scene.height());
}

// The clip rectangle as fractions of the item's bounds: left edge and width.
QPointF clipShare(QGraphicsObject* item)
{
    auto* clip = qobject_cast<GraphicsEffectClip*>(item->graphicsEffect());
    if (!clip)
        return QPointF(-1, -1);
    QRectF const bounds = item->boundingRect();
    QRectF const rect = clip->clipRect();
    return QPointF((rect.left() - bounds.left()) / bounds.width(), rect.width() / bounds.width());
}

// "1" for every character drawn, "0" for every one made transparent.
std::string shownCharacters(QGraphicsObject* item)
{
    QTextDocument* document = qobject_cast<QGraphicsTextItem*>(item)->document();
    std::string shown;
    for (int position = 0; position + 1 < document->characterCount(); ++position) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        shown += cursor.charFormat().foreground().color().alpha() == 0 ? '0' : '1';
    }
    return shown;
}

TEST(TitleScriptQuotes, GrowsForTwoThirdsOfASecondThenFliesPastTheViewerWhileFading)
{
    TitleScene title;
    title.build(Script::Quotes::description(), presetOf({textItem("Quote")}), 0, 9000);
    ASSERT_EQ(title.items.size(), 1u);
    QGraphicsObject* item = title.items[0];
    ASSERT_TRUE(usesTestFont(item));

    // h = min(9000 / 3, 666) = 666; InCubic halfway is an eighth of the way.
    struct Row
    {
        int time;
        double scale; // NaN: the flight's end, measured as scene coverage
        double opacity;
    };
    Row const rows[] = {
        {0, 0.24, 0.5},
        {333, 0.40, 0.75},
        {666, 0.56, 1.0},
        {4500, 0.915, 1.0},
        {8334, 1.27, 1.0},
        {9000, NAN, 0.3},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.time);
        title.seek(row.time);
        if (std::isnan(row.scale))
            EXPECT_NEAR(sceneCoverage(item), 30.0, 1e-4);
        else
            EXPECT_NEAR(item->scale(), row.scale, 1e-6);
        EXPECT_NEAR(item->opacity(), row.opacity, 1e-6);
    }
    title.seek(8667);
    EXPECT_NEAR(item->opacity(), 1.0 - 0.7 / 8, 1e-2);
    EXPECT_GT(item->scale(), 1.27);
    EXPECT_LT(sceneCoverage(item), 30.0 / 4);
}

TEST(TitleScriptsZoom, ItemsWithoutBoundsKeepTheScaleOne)
{
    Overlay::Item const empty = placed(Overlay::Item::Svg, "not a picture", QPointF(10, 10));
    struct Row
    {
        char const* name;
        ScriptDescription description;
        int time;
    };
    Row const rows[] = {
        {"Quotes at its end", Script::Quotes::description(), 5000},
        {"Zoom Out Rotation at its start", Script::ZoomOutRotation::description(), 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TitleScene title;
        title.build(row.description, presetOf({empty}), 0, 5000);
        ASSERT_EQ(title.items.size(), 1u);
        ASSERT_TRUE(title.items[0]->boundingRect().isEmpty());
        title.seek(row.time);
        EXPECT_EQ(title.items[0]->scale(), 1.0);
    }
}

TEST(TitleScriptZoomOutRotation, FallsTurningIntoPlaceThenFadesOut)
{
    TitleScene title;
    title.build(Script::ZoomOutRotation::description(), presetOf({textItem("Zoom")}), 1000, 7000);
    QGraphicsObject* item = title.items.at(0);
    EXPECT_EQ(item->property("cacheType").value<CacheType>(), NoCache);
    // d = min(3000, 2000) = 2000.
    struct Row
    {
        int time;
        double scale; // NaN: 30 times the scene-covering scale
        double rotation;
        double opacity;
    };
    Row const rows[] = {
        {1000, NAN, -40, 0},
        {2000, NAN, -20, 0.5},
        {3000, 1, 0, 1},
        {4500, 1, 0, 1},
        {6000, 1, 0, 0.5},
        {7000, 1, 0, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.time);
        title.seek(row.time);
        if (std::isnan(row.scale)) {
            if (row.time == 1000)
                EXPECT_NEAR(sceneCoverage(item), 30.0, 1e-4);
            else
                EXPECT_GT(item->scale(), 1.0);
        } else {
            EXPECT_NEAR(item->scale(), row.scale, 1e-6);
        }
        EXPECT_NEAR(item->rotation(), row.rotation, 1e-6);
        EXPECT_NEAR(item->opacity(), row.opacity, 1e-6);
    }
}

TEST(TitleScriptLineToRight, EntersDuringTheFirstHalfAndLeavesDuringTheSecond)
{
    TitleScene title;
    title.build(
        Script::LineToRight::description(), presetOf({textItem("Line", QPointF(300, 200)), pictureItem()}), 0, 3000);
    ASSERT_EQ(title.items.size(), 2u);
    struct Row
    {
        int time;
        double shift;
    };
    for (Row const row : {Row {0, 1280}, Row {750, 640}, Row {1500, 0}, Row {2250, -640}, Row {3000, -1280}}) {
        SCOPED_TRACE(row.time);
        title.seek(row.time);
        EXPECT_NEAR(title.items[0]->x(), 300 + row.shift, 1e-6);
        EXPECT_NEAR(title.items[0]->y(), 200, 1e-6);
        EXPECT_NEAR(title.items[1]->x(), 50 + row.shift, 1e-6);
    }
}

TEST(TitleScriptGlitch, TypesTheTextInWithAShadowAndDeletesItFromTheFront)
{
    for (QSizeF const size : {QSizeF(1280, 720), QSizeF(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        TitleScene title(size);
        title.build(Script::Glitch::description(), presetOf({textItem("Hello"), pictureItem()}), 0, 4000);
        ASSERT_EQ(title.items.size(), 2u);
        QGraphicsObject* text = title.items[0];
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(text->graphicsEffect());
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->color(), QColor(128, 255, 255, 255));
        double const k = size.width() / 1280;
        EXPECT_EQ(shadow->offset(), QPointF(-3 * k, 3 * k));
        EXPECT_EQ(title.items[1]->graphicsEffect(), nullptr);

        // d = 1000: typed in over [1000, 2000], deleted over [2900, 3750], shown over [1000, 3750).
        struct Row
        {
            int time;
            bool visible;
            char const* shown;
        };
        Row const rows[] = {
            {1000, true, "00000"},
            {1500, true, "11100"},
            {2500, true, "11111"},
            {3100, true, "01111"},
            {3325, true, "00111"},
            {3749, true, "00000"},
            {3750, false, "00000"},
            {999, false, "00000"},
        };
        for (Row const& row : rows) {
            SCOPED_TRACE(row.time);
            title.seek(row.time);
            EXPECT_EQ(text->isVisible(), row.visible);
            EXPECT_EQ(shownCharacters(text), row.shown);
            EXPECT_TRUE(title.items[1]->isVisible());
        }
        // Other items are shown over the whole life.
        title.seek(4000);
        EXPECT_FALSE(title.items[1]->isVisible());
    }
}

TEST(TitleScriptSimple1, ClipsOpenFromTheCentreAndFromTheSidesAndLaterPicturesFromTheirMiddle)
{
    TitleScene title;
    title.build(Script::Simple1::description(),
        presetOf({pictureItem(), pictureItem(QPointF(400, 50)), textItem("Middle"), textItem("Top", QPointF(100, 20)),
            textItem("Bottom", QPointF(100, 300)), textItem("Fourth", QPointF(100, 500))}),
        0, 8000);
    ASSERT_EQ(title.items.size(), 6u);
    EXPECT_EQ(title.items[0]->graphicsEffect(), nullptr);
    EXPECT_EQ(title.items[5]->graphicsEffect(), nullptr);

    // u = 2000. Second picture: [2000, 2500] from a third of its width less; middle text: [1000, 1870]
    // from its centre line; top and bottom texts: [1400, 2400] from the left and right edges.
    double const margin = 1 / 3.37 / 2;
    struct Row
    {
        int item;
        int time;
        bool visible;
        double left; // share of the width
        double width;
    };
    Row const rows[] = {
        {1, 1999, false, -1, -1},
        {1, 2000, true, margin, 1 - 2 * margin},
        {1, 2500, true, 0, 1},
        {2, 999, false, -1, -1},
        {2, 1000, true, 0.5, 0},
        {2, 1435, true, 0.25, 0.5},
        {2, 1870, true, 0, 1},
        {3, 1399, false, -1, -1},
        {3, 1400, true, 0, 0},
        {3, 1900, true, 0, 0.5},
        {3, 2400, true, 0, 1},
        {4, 1400, true, 1, 0},
        {4, 1900, true, 0.5, 0.5},
        {4, 2400, true, 0, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "item " << row.item << " at " << row.time);
        title.seek(row.time);
        QGraphicsObject* item = title.items[row.item];
        EXPECT_EQ(item->isVisible(), row.visible);
        if (row.left < 0)
            continue;
        QPointF const share = clipShare(item);
        // The centre line is an integer rectangle.
        double const tolerance = 1.0 / item->boundingRect().width();
        EXPECT_NEAR(share.x(), row.left, tolerance);
        EXPECT_NEAR(share.y(), row.width, tolerance);
    }
    title.seek(9000);
    EXPECT_FALSE(title.items[0]->isVisible());
    EXPECT_TRUE(title.items[5]->isVisible());
}

TEST(TitleScriptHipsterIntro1, ThreeTextsJumpInTwentyMillisecondsApartAndTheFourthEmerges)
{
    TitleScene title;
    std::vector<Overlay::Item> items;
    for (int index = 0; index < 4; ++index)
        items.push_back(textItem(QStringLiteral("Line %1").arg(index), QPointF(200, 100 + 100 * index)));
    items.push_back(pictureItem(QPointF(700, 300)));
    title.build(Script::HipsterIntro1::description(), presetOf(items), 0, 8000);
    ASSERT_EQ(title.items.size(), 5u);

    // w = 2000: text i jumps from a quarter of the scene's width to the left and almost its own height
    // below over [20 i, 1200 + 20 i] and fades in over 250 ms.
    struct Row
    {
        int item;
        int time;
        bool visible;
        double dx; // NaN: not checked
        double dyInHeights;
        double opacity;
    };
    double const below = 0.995747834658258;
    Row const rows[] = {
        {0, 0, true, -320, below, 0},
        {0, 125, true, NAN, NAN, 0.5},
        {0, 1200, true, 0, 0, 1},
        {1, 19, false, NAN, NAN, NAN},
        {1, 20, true, -320, below, 0},
        {1, 1220, true, 0, 0, 1},
        {2, 39, false, NAN, NAN, NAN},
        {2, 40, true, -320, below, 0},
        {2, 1240, true, 0, 0, 1},
        {3, 299, false, NAN, NAN, NAN},
        {3, 300, true, 0, 0, 1},
        {3, 800, true, 0, 0, 1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << "item " << row.item << " at " << row.time);
        title.seek(row.time);
        QGraphicsObject* item = title.items[row.item];
        EXPECT_EQ(item->isVisible(), row.visible);
        if (!std::isnan(row.dx)) {
            EXPECT_NEAR(item->x(), 200 + row.dx, 1e-6);
            double const height = item->sceneBoundingRect().height();
            EXPECT_NEAR(item->y(), 100 + 100 * row.item + row.dyInHeights * height, 1e-6);
        }
        if (!std::isnan(row.opacity)) {
            EXPECT_NEAR(item->opacity(), row.opacity, 1e-6);
        }
    }
    // Only the fourth text opens behind a clip, from its left edge over [300, 1300].
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(title.items[index]->graphicsEffect(), nullptr);
    title.seek(800);
    EXPECT_NEAR(clipShare(title.items[3]).y(), 0.5, 1e-6);

    // Fade tails: the jumping text fades out over the last 1000 ms, the picture spins into place.
    title.seek(7500);
    EXPECT_NEAR(title.items[0]->opacity(), 0.5, 1e-6);
    title.seek(0);
    EXPECT_NEAR(title.items[4]->rotation(), -180, 1e-6);
    title.seek(1500);
    EXPECT_NEAR(title.items[4]->rotation(), 0, 1e-6);
}

TEST(TitleScriptAboutAuthor, SlidesInOnlyItemsWithACornerInTheScene)
{
    struct Row
    {
        char const* name;
        QPointF position;
        double textWidth;
        bool slides;
    };
    Row const rows[] = {
        {"inside", QPointF(100, 100), 400, true},
        {"one corner inside", QPointF(1200, 680), 400, true},
        {"completely outside", QPointF(1400, 100), 400, false},
        {"larger than the scene on every side", QPointF(-100, -500), 3000, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Overlay::Item item = textItem("Author", row.position);
        item.textWidth = row.textWidth;
        if (row.textWidth > 1280) {
            QStringList lines;
            for (int line = 0; line < 40; ++line)
                lines << QStringLiteral("Line %1").arg(line);
            item.text = paragraph(lines.join(QStringLiteral("<br>")));
        }
        TitleScene title;
        title.build(Script::AboutAuthor::description(), presetOf({item}), 0, 5000);
        ASSERT_EQ(title.items.size(), 1u);
        if (row.textWidth > 1280) {
            ASSERT_TRUE(title.items[0]->sceneBoundingRect().contains(title.scene.sceneRect()));
        }
        title.seek(1000);
        EXPECT_NEAR(title.items[0]->x(), row.position.x() - (row.slides ? 640 : 0), 1e-6);
        title.seek(2000);
        EXPECT_NEAR(title.items[0]->x(), row.position.x(), 1e-6);
    }
}

TEST(TitleScriptModernRibbon, LaterTextsWaitTwoSecondsAndAreDroppedFromAShorterLife)
{
    struct Row
    {
        int life;
        size_t items; // the picture and the texts built
        double firstOpacityNearEnd;
    };
    // Life 1500: the first text opens over [0, 2000], longer than the life, so it has no fade tail.
    // Life 6000: each text fades out over the last 1000 ms.
    for (Row const row : {Row {1500, 2, 1.0}, Row {6000, 4, 0.5}}) {
        SCOPED_TRACE(row.life);
        TitleScene title;
        title.build(Script::ModernRibbon::description(),
            presetOf({pictureItem(), textItem("First"), textItem("Second", QPointF(100, 300)),
                textItem("Third", QPointF(100, 500))}),
            0, row.life);
        ASSERT_EQ(title.items.size(), row.items);
        QGraphicsObject* first = title.items[1];
        auto* turning = qobject_cast<GraphicsEffectClipPathRotated*>(first->graphicsEffect());
        ASSERT_TRUE(turning);
        title.seek(1000);
        EXPECT_NEAR(turning->angle(), 20.0, 1e-6);
        EXPECT_TRUE(first->isVisible());
        title.seek(row.life - 500);
        EXPECT_NEAR(first->opacity(), row.firstOpacityNearEnd, 1e-6);
        if (row.items < 4)
            continue;
        // The later texts open from their left edge over [2000, 4000].
        for (size_t index = 2; index < 4; ++index) {
            QGraphicsObject* later = title.items[index];
            title.seek(1999);
            EXPECT_FALSE(later->isVisible());
            title.seek(3000);
            EXPECT_TRUE(later->isVisible());
            EXPECT_NEAR(clipShare(later).x(), 0, 1e-6);
            EXPECT_NEAR(clipShare(later).y(), 0.5, 1e-6);
            title.seek(5500);
            EXPECT_NEAR(later->opacity(), 0.5, 1e-6);
        }
    }
}

TEST(TitleScriptsDelayedLabels, TextsOpenAfterTheirDelayOrAreDropped)
{
    struct Row
    {
        char const* name;
        ScriptDescription description;
        int life;
        bool built;
        int halfway; // of the opening
        double left; // clip share at halfway
        double opacityAt5500; // in the fade tail
    };
    Row const rows[] = {
        {"heart label, life equal to its delay", Script::HeartLabel::description(), 3250, false, 0, 0, 0},
        {"heart label", Script::HeartLabel::description(), 6000, true, 3825, 0.25, 1 - 100.0 / 600},
        {"doodle, life equal to its delay", Script::DoodleFriendship::description(), 900, false, 0, 0, 0},
        {"doodle", Script::DoodleFriendship::description(), 6000, true, 2450, 0, 0.5},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TitleScene title;
        title.build(row.description, presetOf({pictureItem(), textItem("Label")}), 0, row.life);
        ASSERT_EQ(title.items.size(), row.built ? 2u : 1u);
        if (!row.built)
            continue;
        QGraphicsObject* text = title.items[1];
        title.seek(row.halfway);
        EXPECT_TRUE(text->isVisible());
        EXPECT_NEAR(clipShare(text).x(), row.left, 1e-6);
        EXPECT_NEAR(clipShare(text).y(), 0.5, 1e-6);
        title.seek(5500);
        EXPECT_NEAR(text->opacity(), row.opacityAt5500, 1e-6);
    }
}

// Scene edges of the two lines, read at the start and at the end of their roll.
struct Edges
{
    double first;
    double second;
};

TEST(TitleScriptCredits, RollsBothLinesUpAsOneBlockWhicheverLineComesFirst)
{
    for (bool const upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst);
        Overlay::Item const upper = textItem("Director", QPointF(100, 100));
        Overlay::Item const lower = textItem("Actor<br>Actress", QPointF(100, 400));
        TitleScene title;
        title.build(Script::Credits::description(),
            presetOf({upperFirst ? upper : lower, upperFirst ? lower : upper, textItem("Third")}), 0, 10000);
        ASSERT_EQ(title.items.size(), 2u);
        QGraphicsObject* top = title.items[upperFirst ? 0 : 1];
        QGraphicsObject* bottom = title.items[upperFirst ? 1 : 0];
        double const topHeight = top->sceneBoundingRect().height();
        double const bottomHeight = bottom->sceneBoundingRect().height();
        ASSERT_NE(topHeight, bottomHeight);

        title.seek(0);
        EXPECT_NEAR(top->sceneBoundingRect().top(), 720, 1e-6);
        EXPECT_NEAR(bottom->sceneBoundingRect().top(), 720 + topHeight, 1e-6);
        title.seek(10000);
        EXPECT_NEAR(top->sceneBoundingRect().bottom(), -bottomHeight, 1e-6);
        EXPECT_NEAR(bottom->sceneBoundingRect().bottom(), 0, 1e-6);
    }
}

TEST(TitleScriptsTwoLines, LinesCrossTheSceneToTheirEnds)
{
    struct Row
    {
        char const* name;
        ScriptDescription description;
        int rollEnd;
        // Start: the first line's right edge, the second's left edge; end: the same edges.
        Edges start;
        Edges end;
    };
    Row const rows[] = {
        {"overlap meets at the centre", Script::Overlap::description(), 2000, {0, 1280}, {640, 640}},
        {"drifting crosses the scene", Script::Drifting::description(), 8000, {0, 1280}, {NAN, NAN}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TitleScene title;
        title.build(row.description,
            presetOf({textItem("First"), pictureItem(), textItem("Second", QPointF(100, 300))}), 0, 10000);
        ASSERT_EQ(title.items.size(), 2u);
        QGraphicsObject* first = title.items[0];
        QGraphicsObject* second = title.items[1];
        double const firstWidth = first->sceneBoundingRect().width();
        double const secondWidth = second->sceneBoundingRect().width();
        title.seek(0);
        EXPECT_NEAR(first->sceneBoundingRect().right(), row.start.first, 1e-6);
        EXPECT_NEAR(second->sceneBoundingRect().left(), row.start.second, 1e-6);
        title.seek(row.rollEnd);
        // Drifting ends with the first line just past the right edge and the second past the left.
        double const firstEnd = std::isnan(row.end.first) ? 1280 + firstWidth : row.end.first;
        double const secondEnd = std::isnan(row.end.second) ? -secondWidth : row.end.second;
        EXPECT_NEAR(first->sceneBoundingRect().right(), firstEnd, 1e-6);
        EXPECT_NEAR(second->sceneBoundingRect().left(), secondEnd, 1e-6);
        EXPECT_TRUE(first->isVisible());
        title.seek(10000);
        EXPECT_FALSE(first->isVisible());
    }
}

TEST(TitleScriptsTwoLines, ASingleTextLineStaysWithoutAnimationOrSwitcher)
{
    for (ScriptDescription const& description :
        {Script::Credits::description(), Script::Overlap::description(), Script::Drifting::description()}) {
        TitleScene title;
        title.build(description, presetOf({pictureItem(), textItem("Alone", QPointF(300, 200))}), 1000, 5000);
        ASSERT_EQ(title.items.size(), 1u);
        QRectF const placement = title.items[0]->sceneBoundingRect();
        for (int const time : {0, 3000, 9000}) {
            title.seek(time);
            EXPECT_TRUE(title.items[0]->isVisible());
            EXPECT_EQ(title.items[0]->sceneBoundingRect(), placement);
        }
    }
}

TEST(TitleScriptTimer, ShowsTheClockOfTheSceneTimeAndLeavesOtherItemsOut)
{
    struct Row
    {
        char const* name;
        std::string comment;
        int time;
        QString text;
    };
    Row const rows[] = {
        {"default settings", "", 3500, "00:00:01:500"},
        {"no comment, at the start", "", 2000, "00:00:00:000"},
        {"start time and format", "<!-- start-time:60000; format:mm:ss; background-color:4278190080; reverse:0; -->",
            3500, "01:01"},
        {"reverse counts down to the start time",
            "<!-- start-time:0; format:hh:mm:ss:zzz; background-color:4278190080; reverse:1; -->", 3500,
            "00:00:04:500"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TitleScene title;
        title.build(Script::Timer::description(),
            presetOf({pictureItem(), timerItem(row.comment), textItem("Not a timer")}), 2000, 8000);
        ASSERT_EQ(title.items.size(), 1u);
        auto* timer = qobject_cast<QGraphicsTextItem*>(title.items[0]);
        ASSERT_TRUE(timer);
        title.seek(row.time);
        EXPECT_EQ(timer->toPlainText(), row.text);
        EXPECT_TRUE(timer->isVisible());
        title.seek(1999);
        EXPECT_FALSE(timer->isVisible());
    }
}

int inkedPixels(QImage const& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += qAlpha(image.pixel(x, y)) > 0;
    return inked;
}

TEST(TitleScriptsWithEffects, BuildAndDrawOnWorkerThreadsAtOnceWithoutWarnings)
{
    struct Job
    {
        char const* name;
        ScriptDescription description;
        int inkedMidway = 0;
        int inkedAfter = 0;
    };
    std::vector<Job> jobs = {
        {"Quotes", Script::Quotes::description()},
        {"Line To Right", Script::LineToRight::description()},
        {"Zoom Out Rotation", Script::ZoomOutRotation::description()},
        {"Glitch", Script::Glitch::description()},
        {"Simple1", Script::Simple1::description()},
        {"Hipster Intro 1", Script::HipsterIntro1::description()},
        {"About Author", Script::AboutAuthor::description()},
        {"ModernRibbon", Script::ModernRibbon::description()},
        {"HeartLabel", Script::HeartLabel::description()},
        {"DoodleFriendship", Script::DoodleFriendship::description()},
        {"Credits", Script::Credits::description()},
        {"Overlap", Script::Overlap::description()},
        {"Drifting", Script::Drifting::description()},
        {"Timer", Script::Timer::description()},
    };
    Overlay::Preset const preset = presetOf({pictureItem(QPointF(500, 400)), textItem("First line", QPointF(300, 200)),
        textItem("Second line", QPointF(300, 300)), timerItem("", QPointF(300, 500))});

    // The program's GUI thread animates a property long before any overlay renders; Qt registers a variant
    // conversion on that first use without a lock, and first uses on several threads at once warn.
    {
        QObject object;
        QPropertyAnimation animation(&object, "objectName");
    }
    // A thread per scene, each with its own event loop, as overlays render.
    Klipwerk::Test::QtWarnings collector;
    QSemaphore done;
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<std::unique_ptr<QObject>> workers;
    for (Job& job : jobs) {
        threads.push_back(std::make_unique<QThread>());
        Vorlix::Util::handOverAtEnd(threads.back().get());
        threads.back()->start();
        workers.push_back(std::make_unique<QObject>());
        workers.back()->moveToThread(threads.back().get());
        Vorlix::Util::invokeHandedOver(
            workers.back().get(),
            [&job, &preset, &done] {
                {
                    TitleScene title(QSizeF(1920, 1080));
                    title.build(job.description, preset, 1000, 7000);
                    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
                    for (int const time : {1000, 4000, 8000}) {
                        title.seek(time);
                        image.fill(Qt::transparent);
                        QPainter painter(&image);
                        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                        title.scene.render(&painter, image.rect(), title.scene.sceneRect());
                        painter.end();
                        if (time == 4000)
                            job.inkedMidway = inkedPixels(image);
                        if (time == 8000)
                            job.inkedAfter = inkedPixels(image);
                    }
                }
                done.release();
            },
            Qt::QueuedConnection);
    }
    done.acquire(static_cast<int>(jobs.size()));
    QThread* const caller = QThread::currentThread();
    for (size_t index = 0; index < threads.size(); ++index) {
        QObject* worker = workers[index].get();
        Vorlix::Util::invokeHandedOver(
            worker, [worker, caller] { worker->moveToThread(caller); }, Qt::BlockingQueuedConnection);
        threads[index]->quit();
        Vorlix::Util::waitTakingOver(threads[index].get());
    }

    EXPECT_TRUE(collector.messages().isEmpty()) << collector.messages().join(QLatin1Char('\n')).toStdString();
    for (Job const& job : jobs) {
        SCOPED_TRACE(job.name);
        EXPECT_GT(job.inkedMidway, 500);
        // Past the overlay's life only the items a script leaves without a switcher remain.
        EXPECT_LT(job.inkedAfter, job.inkedMidway);
    }
}

} // namespace
