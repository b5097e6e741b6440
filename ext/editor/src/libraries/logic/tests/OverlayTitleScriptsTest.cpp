#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleCatalogue.h"
#include "Overlay/TitleHelper.h"
#include "Overlay/TitleRoles.h"
#include "Overlay/TitleScripts.h"

#include "VisibleCharUpdater.h"
#include <gfxbase/GraphicsEffectClip.h>

#include <QEasingCurve>
#include <QFontInfo>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimeLine>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <Util/HandOver.h>

namespace {

QString const testFamily = QStringLiteral("DejaVu Sans");

Overlay::Item textItem(QString const& text, QPointF const& at, std::string const& role = std::string())
{
    Overlay::Item item;
    item.type = Overlay::Item::Text;
    item.text = QStringLiteral("<html><body style=\"margin:0\"><p style=\"font-family:'%1'; font-size:40px; "
                               "color:#ffffff\">%2</p></body></html>")
                    .arg(testFamily, text)
                    .toStdString();
    item.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(at.x(), at.y()));
    item.textWidth = 400;
    item.scriptRole = role;
    return item;
}

// A 100 x 100 picture.
Overlay::Item pictureItem(QPointF const& at)
{
    Overlay::Item item;
    item.type = Overlay::Item::Svg;
    item.text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" height=\"100\">"
                "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>";
    item.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(at.x(), at.y()));
    return item;
}

Overlay::Item timerItem(QPointF const& at)
{
    Overlay::Item item = textItem(QStringLiteral("00:00"), at);
    item.type = Overlay::Item::Timer;
    return item;
}

// A scene of the stored frame size whose time line's frame number is the scene time in ms. The time line
// computes frames through the fraction time / length: a power of two keeps that exact, so every frame is
// the time asked for.
class TitleScene
{
public:
    explicit TitleScene(int length = 16384)
        : timeline(length)
    {
        scene.setSceneRect(0, 0, 1280, 720);
        timeline.setEasingCurve(QEasingCurve::Linear);
        timeline.setFrameRange(0, length);
    }

    SceneTiming timing(int start, int end, double speed = 1.0) const
    {
        SceneTiming result;
        result.start = start;
        result.end = end;
        result.speed = speed;
        result.timeline = &timeline;
        return result;
    }

    void build(QString const& script, std::vector<Overlay::Item> const& items, SceneTiming const& timing)
    {
        Overlay::Preset preset;
        preset.scriptId = script.toStdString();
        preset.scriptSpeed = timing.speed;
        preset.items.assign(items.begin(), items.end());
        TitleCatalogue::scriptOrEmpty(script).builder(preset, timing, &scene);
    }

    // Moves the time line as the renderer does before it draws a frame.
    void seek(int ms)
    {
        if (timeline.currentFrame() == ms)
            timeline.setCurrentTime(ms == 0 ? 1 : ms - 1);
        timeline.setCurrentTime(ms);
        ASSERT_EQ(timeline.currentFrame(), ms);
    }

    // The scene's top-level items in the order the preset's items were built.
    std::vector<QGraphicsObject*> built() const
    {
        std::vector<QGraphicsObject*> result;
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
            if (!item->parentItem())
                if (auto* object = item->toGraphicsObject())
                    result.push_back(object);
        return result;
    }

    // The items go before the time line they follow, as in an overlay's renderer.
    QTimeLine timeline;
    QGraphicsScene scene;
};

::testing::AssertionResult usesTestFont(QGraphicsObject* item)
{
    auto* const text = qobject_cast<QGraphicsTextItem*>(item);
    if (!text)
        return ::testing::AssertionFailure() << "not a text item";
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    QString const resolved = QFontInfo(cursor.charFormat().font()).family();
    if (resolved == testFamily)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the test font resolved to \"" << resolved.toStdString()
                                         << "\": install fonts-dejavu-core";
}

class Catalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TitleCatalogue::registerAll(); }
};

// Scripts and roles are looked up by name, as presets name them.
class TitleScripts : public Catalogue
{
};

class TitleRoles : public Catalogue
{
};

template <class Map> QStringList keysOf(Map const& map)
{
    QStringList keys;
    for (auto const& entry : map)
        keys << entry.first;
    return keys;
}

TEST_F(Catalogue, ListsEveryScriptAndRoleOnceInTextOrder)
{
    // Upper case before lower case, a blank before any letter.
    QStringList const scripts {"About Author", "CalloutAnimated", "CalloutStandard", "Credits", "DiamondLabel",
        "DoodleFriendship", "Drifting", "Empty", "Frame", "Glitch", "HeartLabel", "Hipster Intro 1", "LabelGeometric",
        "Line", "Line To Right", "ModernRibbon", "OneByOne", "Overlap", "Quotes", "RibbonAndStars", "RibbonTheEnd",
        "Simple1", "Simple3", "Simple4", "Simple5", "Simple6", "SimpleStars", "Something scrolling",
        "Studio Information", "SunLabel", "Text With Line", "Timer", "TitleStandard", "TvExperts", "Zoom Out Rotation"};
    QStringList const roles {"Callout Fade Out", "Clipping", "Creeping Line", "Fade In", "Fade In Out",
        "Fade In Out Gradient", "Fade Out", "Roll Down", "Roll Left", "Roll Right", "Roll Up", "Scrolling Credits",
        "Typewriter", "Zoom In", "Zoom Out"};

    // Registering again replaces the content instead of adding to it.
    TitleCatalogue::registerAll();
    EXPECT_EQ(keysOf(TitleHelper::scriptMap), scripts);
    EXPECT_EQ(keysOf(TitleHelper::standardRoleMap), roles);
    for (auto const& [name, description] : TitleHelper::scriptMap) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(static_cast<bool>(description.builder));
        QStringList const expectedRoles
            = name == "Something scrolling" ? QStringList {"Background", "MainTitle"} : QStringList();
        EXPECT_EQ(description.roles, expectedRoles);
    }
    for (auto const& [name, factory] : TitleHelper::standardRoleMap)
        EXPECT_TRUE(static_cast<bool>(factory)) << name.toStdString();
}

TEST_F(Catalogue, NamesOutsideItPlayAsEmpty)
{
    // "Empty" gives every item its role over the whole life; "Text With Line" would hide it for the
    // first unit and give it no role.
    for (char const* name : {"", "TextWithLine", "text with line", "Text With Line ", "no such script"}) {
        SCOPED_TRACE(name);
        TitleScene title;
        title.build(name, {textItem("Hello", {100, 100}, "Fade In")}, title.timing(0, 8000));
        ASSERT_EQ(title.built().size(), 1u);
        QGraphicsObject* const item = title.built()[0];
        title.seek(500);
        EXPECT_TRUE(item->isVisible());
        EXPECT_NEAR(item->opacity(), 0.25, 0.01);
    }
}

TEST_F(Catalogue, ScrollingScriptAddsNothingAndItsRolesAnimateNothing)
{
    TitleScene title;
    title.build("Something scrolling", {textItem("Hello", {100, 100}, "MainTitle")}, title.timing(0, 8000));
    EXPECT_TRUE(title.scene.items().isEmpty());

    // Its roles are script roles: an item naming one is only shown and hidden.
    for (char const* role : {"Background", "MainTitle", "fade in", ""}) {
        SCOPED_TRACE(role);
        TitleScene plain;
        Overlay::Item const item = textItem("Hello", {100, 100}, role);
        QGraphicsObject* const graphics = TitleHelper::addTimedItem(item, plain.timing(1000, 5000), &plain.scene);
        ASSERT_NE(graphics, nullptr);
        EXPECT_EQ(TitleHelper::createStandardRole(graphics, item, plain.timing(1000, 5000)), nullptr);
        QPointF const placed = graphics->scenePos();
        for (int ms : {1100, 3000, 4900}) {
            plain.seek(ms);
            EXPECT_TRUE(graphics->isVisible());
            EXPECT_EQ(graphics->opacity(), 1.0);
            EXPECT_EQ(graphics->scenePos(), placed);
            EXPECT_EQ(graphics->graphicsEffect(), nullptr);
        }
        plain.seek(6000);
        EXPECT_FALSE(graphics->isVisible());
    }
}

// The kinds a script builds for the same preset tell scripts apart: a script filed under another's name
// builds another set.
TEST_F(Catalogue, ScriptsWithEffectsAreFiledUnderTheirNames)
{
    auto kinds = [](TitleScene const& title) {
        std::string result;
        for (QGraphicsObject* item : title.built()) {
            QByteArray const name = item->metaObject()->className();
            result += name == "TimerItem" ? 'T' : name == "SvgItem" ? 'P' : name == "TitleItem" ? 'X' : '?';
        }
        return result;
    };
    struct Case
    {
        char const* script;
        char const* built; // P picture, T timer, X text, in building order
    };
    // A life of 1500 ms: too short for the later texts of "ModernRibbon" and for every text of "HeartLabel".
    for (Case const c : {Case {"Timer", "T"}, Case {"HeartLabel", "P"}, Case {"ModernRibbon", "PX"},
             Case {"DoodleFriendship", "PXXX"}, Case {"Credits", "XX"}, Case {"Quotes", "PTXXX"}}) {
        SCOPED_TRACE(c.script);
        TitleScene title;
        title.build(c.script,
            {pictureItem({600, 100}), timerItem({100, 600}), textItem("One", {100, 100}), textItem("Two", {100, 200}),
                textItem("Three", {100, 300})},
            title.timing(0, 1500));
        EXPECT_EQ(kinds(title), c.built);
    }
}

// --- Roles -------------------------------------------------------------------------------------------------

struct RoleProbe
{
    int ms;
    double value;
};

TEST_F(TitleRoles, FadesRunWhereTheirUnitsPutThem)
{
    struct Case
    {
        char const* role;
        int start;
        int end;
        double speed;
        std::vector<RoleProbe> opacity;
    };
    Case const cases[] = {
        {"Fade Out", 0, 10000, 1, {{100, 1.0}, {8000, 1.0}, {9000, 0.5}, {9900, 0.05}}},
        {"Fade Out", 1000, 2500, 1, {{1000, 1.0}, {1750, 0.5}, {2400, 1.0 / 15}}},
        {"Callout Fade Out", 0, 3000, 1, {{1900, 1.0}, {2500, 0.5}, {2900, 0.1}}},
        {"Callout Fade Out", 0, 5000, 1, {{2900, 1.0}, {4000, 0.5}, {4900, 0.05}}},
        // Shorter than the unit: no fade within the life.
        {"Callout Fade Out", 0, 1500, 1, {{100, 1.0}, {1000, 1.0}, {1490, 1.0}}},
        {"Fade In", 0, 10000, 1, {{1000, 0.5}, {2000, 1.0}, {9000, 1.0}}},
        {"Fade In", 0, 10000, 4, {{250, 0.5}, {500, 1.0}}},
        {"Fade In Out", 0, 10000, 2, {{500, 0.5}, {5000, 1.0}, {9500, 0.5}}},
        {"Fade In Out", 0, 3000, 1, {{750, 0.5}, {1500, 1.0}, {2250, 0.5}}},
        {"Fade In Out Gradient", 0, 10000, 1, {{500, 0.5}, {5000, 1.0}, {9500, 0.5}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " over [" + std::to_string(c.start) + ", " + std::to_string(c.end)
            + "] at speed " + std::to_string(c.speed));
        TitleScene title;
        QGraphicsObject* const item = TitleHelper::addTimedItem(
            textItem("Hello", {100, 100}, c.role), title.timing(c.start, c.end, c.speed), &title.scene);
        ASSERT_NE(item, nullptr);
        for (RoleProbe const& probe : c.opacity) {
            title.seek(probe.ms);
            EXPECT_NEAR(item->opacity(), probe.value, 0.01) << "at " << probe.ms << " ms";
        }
    }
}

TEST_F(TitleRoles, FadesInAndOutWithoutAUnitAnimateNothing)
{
    for (char const* role : {"Fade In Out", "Fade In Out Gradient"}) {
        SCOPED_TRACE(role);
        TitleScene title;
        Overlay::Item const item = textItem("Hello", {100, 100}, role);
        QGraphicsObject* const graphics = TitleHelper::createGraphicsItem(item, QSizeF(1280, 720), title.timing(0, 1));
        ASSERT_NE(graphics, nullptr);
        title.scene.addItem(graphics);
        EXPECT_EQ(TitleHelper::standardRoleMap.at(role)(graphics, title.timing(0, 1)), nullptr);
        EXPECT_EQ(graphics->graphicsEffect(), nullptr);
    }
    // With a unit the gradient fade brings its effect.
    TitleScene title;
    QGraphicsObject* const graphics = TitleHelper::addTimedItem(
        textItem("Hello", {100, 100}, "Fade In Out Gradient"), title.timing(0, 4000), &title.scene);
    ASSERT_NE(graphics, nullptr);
    EXPECT_NE(graphics->graphicsEffect(), nullptr);
}

// Positions along the role's axis, as fractions of the way from where it starts to where it ends.
TEST_F(TitleRoles, MovesCrossTheSceneOverTheirDurations)
{
    struct Case
    {
        char const* role;
        double speed;
        bool vertical;
        std::vector<RoleProbe> progress;
    };
    // Life [0, 6000].
    Case const cases[] = {
        {"Roll Up", 2, true, {{750, 0.25}, {1500, 0.5}, {3000, 1.0}, {5000, 1.0}}},
        {"Roll Up", 0.5, true, {{1500, 0.25}, {3000, 0.5}, {5999, 1.0}}},
        {"Roll Down", 1, true, {{3000, 0.5}}},
        {"Roll Left", 3, false, {{1000, 0.5}, {2000, 1.0}}},
        {"Roll Right", 1, false, {{1500, 0.25}}},
        {"Creeping Line", 1, false, {{1500, 0.25}, {3000, 0.5}}},
        {"Creeping Line", 4, false, {{1500, 0.25}, {3000, 0.5}}},
        {"Scrolling Credits", 2, true, {{3000, 0.5}, {4500, 0.75}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " at speed " + std::to_string(c.speed));
        TitleScene title;
        QGraphicsObject* const item = TitleHelper::addTimedItem(
            textItem("Hello", {300, 200}, c.role), title.timing(0, 6000, c.speed), &title.scene);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(usesTestFont(item));
        auto sceneBounds = [&] { return item->mapRectToScene(item->boundingRect()); };
        // The direction each role starts out of the scene at and leaves it towards.
        bool const forward = QString(c.role) == "Roll Down" || QString(c.role) == "Roll Right";
        title.seek(0);
        QRectF const first = sceneBounds();
        if (c.vertical)
            EXPECT_NEAR(forward ? first.bottom() : first.top(), forward ? 0 : 720, 0.5);
        else
            EXPECT_NEAR(forward ? first.right() : first.left(), forward ? 0 : 1280, 0.5);
        double const from = c.vertical ? item->y() : item->x();
        double const to = [&] {
            if (c.vertical)
                return forward ? 720 + (item->y() - first.top()) : -(first.bottom() - item->y());
            return forward ? 1280 + (item->x() - first.left()) : -(first.right() - item->x());
        }();
        for (RoleProbe const& probe : c.progress) {
            title.seek(probe.ms);
            double const at = c.vertical ? item->y() : item->x();
            EXPECT_NEAR((at - from) / (to - from), probe.value, 0.002) << "at " << probe.ms << " ms";
        }
    }
}

TEST_F(TitleRoles, ZoomsAndClipsFollowTheLife)
{
    TitleScene title;
    auto add = [&](char const* role, double speed) {
        return TitleHelper::addTimedItem(
            textItem("Hello", {300, 200}, role), title.timing(0, 10000, speed), &title.scene);
    };
    QGraphicsObject* const zoomOut = add("Zoom Out", 2);
    QGraphicsObject* const zoomIn = add("Zoom In", 2);
    QGraphicsObject* const clipping = add("Clipping", 1);
    ASSERT_TRUE(zoomOut && zoomIn && clipping);
    auto* const clip = qobject_cast<GraphicsEffectClip*>(clipping->graphicsEffect());
    ASSERT_NE(clip, nullptr);
    QRectF const bounds = clipping->boundingRect();

    title.seek(0);
    double const closeUp = zoomOut->scale();
    EXPECT_GT(closeUp, 1.5);
    EXPECT_DOUBLE_EQ(zoomIn->scale(), 1.0);
    EXPECT_NEAR(clip->property("clipRect").toRectF().width(), 0.0, 1e-9);

    title.seek(1000);
    EXPECT_NEAR(zoomOut->scale(), (closeUp + 1) / 2, 1e-6);
    EXPECT_NEAR(zoomIn->scale(), (closeUp + 1) / 2, 1e-6);
    title.seek(5000);
    QRectF const half = clip->property("clipRect").toRectF();
    EXPECT_NEAR(half.left(), bounds.left() + 0.25 * bounds.width(), 1e-6);
    EXPECT_NEAR(half.width(), 0.5 * bounds.width(), 1e-6);
    EXPECT_EQ(half.height(), bounds.height());
    // The zoom lasts 4000 ms divided by the speed and then holds.
    for (int ms : {2000, 9000}) {
        title.seek(ms);
        EXPECT_DOUBLE_EQ(zoomOut->scale(), 1.0);
        EXPECT_NEAR(zoomIn->scale(), closeUp, 1e-6);
    }
}

TEST_F(TitleRoles, TypewriterRevealsTextAndLeavesOtherItemsAlone)
{
    TitleScene title;
    QGraphicsObject* const item
        = TitleHelper::addTimedItem(textItem("Hello", {100, 100}, "Typewriter"), title.timing(0, 5000), &title.scene);
    ASSERT_NE(item, nullptr);
    auto* const updater = item->findChild<VisibleCharUpdater*>();
    ASSERT_NE(updater, nullptr);
    // Five letters and the closing paragraph mark; the last shown count is the text's length.
    struct Probe
    {
        int ms;
        int visible;
    };
    for (Probe const probe : {Probe {0, 0}, Probe {1000, 3}, Probe {2000, 5}, Probe {4000, 5}}) {
        title.seek(probe.ms);
        EXPECT_EQ(updater->currentVisibleChar(), probe.visible) << "at " << probe.ms << " ms";
    }

    struct Shape : QGraphicsObject
    {
        QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
        void paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*) override { }
    };
    Shape shape;
    EXPECT_EQ(TitleHelper::standardRoleMap.at("Typewriter")(&shape, title.timing(0, 5000)), nullptr);
}

// --- Scripts -----------------------------------------------------------------------------------------------

// When each item of a preset each staggering script shows it, by the item's kind and its place among
// its kind.
TEST_F(TitleScripts, StaggeringScriptsShowItemsLaterByKind)
{
    enum Kind { Text, Picture };
    struct Shown
    {
        Kind kind;
        int from; // first ms shown
        int to; // last ms shown
    };
    struct Case
    {
        char const* script;
        double speed;
        std::vector<Shown> items;
    };
    // Life [0, 8000].
    Case const cases[] = {
        {"Line", 1, {{Text, 1500, 8000}, {Picture, 0, 8000}, {Text, 3000, 8000}, {Text, 4500, 8000}}},
        {"Line", 2, {{Text, 750, 8000}, {Text, 1500, 8000}}},
        {"Frame", 1, {{Picture, 0, 8000}, {Text, 1500, 6500}, {Text, 1500, 6500}}},
        {"Frame", 2, {{Text, 750, 7250}}},
        {"TvExperts", 1, {{Picture, 0, 8000}, {Text, 0, 8000}}},
        {"RibbonTheEnd", 1, {{Picture, 0, 8000}, {Text, 1000, 8000}}},
        {"RibbonAndStars", 4, {{Text, 500, 8000}, {Picture, 0, 8000}}},
        {"LabelGeometric", 1, {{Picture, 0, 8000}, {Text, 4000, 8000}}},
        {"SimpleStars", 1, {{Picture, 1500, 8000}, {Text, 0, 8000}, {Picture, 1500, 8000}}},
        {"SunLabel", 1, {{Picture, 0, 8000}, {Text, 3375, 8000}, {Picture, 2625, 8000}}},
        {"DiamondLabel", 1, {{Picture, 0, 8000}, {Text, 2100, 8000}, {Text, 4400, 8000}, {Text, 6700, 8000}}},
        {"OneByOne", 1, {{Text, 0, 8000}, {Picture, 1000, 7000}, {Text, 2000, 6000}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " at speed " + std::to_string(c.speed));
        TitleScene title;
        std::vector<Overlay::Item> items;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            QPointF const at(100, 100.0 + 60 * i);
            items.push_back(c.items[i].kind == Text ? textItem(QString("Line %1").arg(i), at) : pictureItem(at));
        }
        title.build(c.script, items, title.timing(0, 8000, c.speed));
        std::vector<QGraphicsObject*> const built = title.built();
        ASSERT_EQ(built.size(), c.items.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            Shown const w = c.items[i];
            if (w.from > 0) {
                title.seek(w.from - 10);
                EXPECT_FALSE(built[i]->isVisible());
            }
            title.seek(w.from + 10);
            EXPECT_TRUE(built[i]->isVisible());
            title.seek(w.to - 10);
            EXPECT_TRUE(built[i]->isVisible());
            title.seek(w.to + 10);
            EXPECT_FALSE(built[i]->isVisible());
        }
    }
}

TEST_F(TitleScripts, StaggeredTextsRunTheirRolesThreeTimesFaster)
{
    TitleScene title;
    title.build("Line", {textItem("One", {100, 100}, "Fade In"), textItem("Two", {100, 200}, "Fade In")},
        title.timing(0, 8000));
    std::vector<QGraphicsObject*> const built = title.built();
    ASSERT_EQ(built.size(), 2u);
    // A fade of int(2000 / 3) ms from each text's start.
    title.seek(1500 + 333);
    EXPECT_NEAR(built[0]->opacity(), 0.5, 0.01);
    title.seek(3000 + 333);
    EXPECT_NEAR(built[1]->opacity(), 0.5, 0.01);
    EXPECT_NEAR(built[0]->opacity(), 1.0, 1e-9);
}

TEST_F(TitleScripts, StaggeringScriptsBuildTextsOnlyWhenTheyStartWithinTheLife)
{
    // A timer and two texts over [0, 3000]: timers are never built; a text whose delay reaches the end is
    // left out, except by "DiamondLabel", which builds it hidden.
    struct Case
    {
        char const* script;
        std::size_t built;
        std::size_t everShown;
    };
    for (Case const c : {Case {"Line", 1, 1}, Case {"Frame", 0, 0}, Case {"SunLabel", 0, 0},
             Case {"DiamondLabel", 2, 1}, Case {"TvExperts", 2, 2}}) {
        SCOPED_TRACE(c.script);
        TitleScene title;
        title.build(c.script, {timerItem({10, 10}), textItem("One", {100, 100}), textItem("Two", {100, 200})},
            title.timing(0, 3000));
        std::vector<QGraphicsObject*> const built = title.built();
        EXPECT_EQ(built.size(), c.built);
        std::set<QGraphicsObject*> shown;
        for (int ms = 0; ms <= 4000; ms += 100) {
            title.seek(ms);
            for (QGraphicsObject* item : built)
                if (item->isVisible())
                    shown.insert(item);
        }
        EXPECT_EQ(shown.size(), c.everShown);
    }
}

// Where a text item of a shifting script is, along the axis its shift moves it, as a fraction of its
// size from where it rests (positive: below or right of it); opacity as it is.
TEST_F(TitleScripts, ShiftingScriptsMoveTextsInAndOut)
{
    double const outCirc = QEasingCurve(QEasingCurve::OutCirc).valueForProgress(0.5);
    double const inCirc = QEasingCurve(QEasingCurve::InCirc).valueForProgress(0.5);
    double const outCubic = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5);
    double const inQuad = QEasingCurve(QEasingCurve::InQuad).valueForProgress(0.5);
    struct Probe
    {
        int ms;
        double value;
    };
    struct Case
    {
        char const* what;
        char const* script;
        int end; // the life starts at 0
        double speed;
        int text; // index among the preset's two texts
        char const* property;
        int restMs; // a time at which the text rests
        std::vector<Probe> probes;
    };
    Case const cases[] = {
        {"first line rises in and drops out", "Text With Line", 8000, 1, 0, "y", 4000,
            {{1500, 0.5}, {2000, 0}, {6900, 0}, {7500, 0.5}}},
        {"second line drops in and rises out", "Text With Line", 8000, 1, 1, "y", 4000, {{1500, -0.5}, {7500, -0.5}}},
        {"a faster unit", "Text With Line", 8000, 4, 0, "y", 4000, {{375, 0.5}, {500, 0}, {7875, 0.5}}},
        {"first line", "Simple4", 8000, 1, 0, "y", 4000, {{1250, 0.5}, {1500, 0}, {6500, 0.5}}},
        {"second line comes later", "Simple4", 8000, 1, 1, "y", 4000, {{1650, -0.5}, {1850, 0}, {6750, -0.5}}},
        {"first line from the right", "Simple5", 8000, 1, 0, "x", 4000, {{1250, 1 - outCirc}, {6700, inCirc}}},
        {"second line from the left", "Simple5", 8000, 1, 1, "x", 4000, {{1550, outCirc - 1}, {7100, -inCirc}}},
        {"a short life moves the exit after the entrance", "Simple5", 3000, 1, 0, "x", 1600, {{2000, inCirc}}},
        {"first line", "Simple6", 8000, 1, 0, "x", 4000, {{1250, 1 - outCubic}, {6500, inQuad}}},
        {"second line", "Simple6", 8000, 1, 1, "x", 4000, {{1575, outCubic - 1}, {6800, -inQuad}}},
        {"first line", "Studio Information", 8000, 1, 0, "x", 4000, {{1500, 0.5}, {6500, 0.5}}},
        {"second line", "Studio Information", 8000, 1, 1, "x", 4000, {{1500, -0.5}, {6500, -0.5}}},
        {"rises in", "Simple3", 8000, 1, 0, "y", 4000, {{1500, 0.5}, {2000, 0}}},
        {"fades out", "Simple3", 8000, 1, 0, "opacity", 4000, {{4000, 1}, {5500, 1}, {6250, 0.5}}},
        {"second line", "Simple3", 8000, 1, 1, "y", 4000, {{2000, 0.5}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.script) + ", " + c.what);
        TitleScene title;
        title.build(
            c.script, {textItem("First", {200, 200}), textItem("Second", {200, 400})}, title.timing(0, c.end, c.speed));
        std::vector<QGraphicsObject*> const built = title.built();
        ASSERT_EQ(built.size(), 2u);
        QGraphicsObject* const item = built[c.text];
        ASSERT_TRUE(usesTestFont(item));
        title.seek(c.restMs);
        double const rest = item->property(c.property).toDouble();
        QRectF const bounds = item->mapRectToScene(item->boundingRect());
        double const size = QByteArray(c.property) == "x" ? bounds.width() : bounds.height();
        for (Probe const& probe : c.probes) {
            title.seek(probe.ms);
            EXPECT_TRUE(item->isVisible()) << "at " << probe.ms << " ms";
            double const value = item->property(c.property).toDouble();
            if (QByteArray(c.property) == "opacity")
                EXPECT_NEAR(value, probe.value, 0.01) << "at " << probe.ms << " ms";
            else
                EXPECT_NEAR((value - rest) / size, probe.value, 0.01) << "at " << probe.ms << " ms";
        }
    }
}

TEST_F(TitleScripts, ShiftingScriptsShowTextsOverTheirWholeTimings)
{
    struct Case
    {
        char const* script;
        int end;
        int text;
        int from; // first ms shown
        int to; // last ms shown
    };
    Case const cases[] = {
        {"Text With Line", 8000, 0, 1000, 8000},
        {"Text With Line", 8000, 1, 1000, 8000},
        {"Simple4", 8000, 0, 1000, 6750},
        {"Simple4", 8000, 1, 1450, 7000},
        {"Simple5", 8000, 0, 900, 7100},
        {"Simple5", 8000, 1, 1200, 7500},
        // The exit is moved behind the entrance, [1600, 2400] instead of [1300, 2100].
        {"Simple5", 3000, 0, 900, 2400},
        {"Simple6", 8000, 1, 1350, 7000},
        {"Studio Information", 8000, 0, 1000, 7000},
        {"Simple3", 8000, 1, 1500, 7500},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(
            std::string(c.script) + " text " + std::to_string(c.text) + " over [0, " + std::to_string(c.end) + "]");
        TitleScene title;
        title.build(c.script, {textItem("First", {200, 200}), textItem("Second", {200, 400})}, title.timing(0, c.end));
        QGraphicsObject* const item = title.built().at(c.text);
        for (auto [ms, shown] :
            {std::pair {c.from - 10, false}, {c.from + 10, true}, {c.to - 10, true}, {c.to + 10, false}}) {
            title.seek(ms);
            EXPECT_EQ(item->isVisible(), shown) << "at " << ms << " ms";
        }
    }
}

TEST_F(TitleScripts, ShortSimple5LifeClampsTheTextIntoIt)
{
    // Over [0, 500] the entrance would start at 900 and the exit end at 2400: both are clamped to 500,
    // so the text never shows between the life's frames.
    TitleScene title;
    title.build("Simple5", {textItem("First", {200, 200})}, title.timing(0, 500));
    QGraphicsObject* const item = title.built().at(0);
    for (int ms : {0, 250, 490, 510, 900, 2000}) {
        title.seek(ms);
        EXPECT_FALSE(item->isVisible()) << "at " << ms << " ms";
    }
}

TEST_F(TitleScripts, TextWithLineShowsOnlyPicturesAndTextsByTheLife)
{
    TitleScene title;
    title.build("Text With Line", {textItem("First", {200, 200}), timerItem({200, 500}), pictureItem({600, 200})},
        title.timing(1000, 8000));
    std::vector<QGraphicsObject*> const built = title.built();
    ASSERT_EQ(built.size(), 3u);
    // The timer gets no switcher: shown whenever the scene is drawn.
    for (int ms : {500, 1500, 4000, 9500}) {
        title.seek(ms);
        EXPECT_EQ(built[0]->isVisible(), ms == 4000) << "at " << ms << " ms";
        EXPECT_TRUE(built[1]->isVisible()) << "at " << ms << " ms";
        EXPECT_EQ(built[2]->isVisible(), ms == 1500 || ms == 4000) << "at " << ms << " ms";
    }
}

TEST_F(TitleScripts, StudioInformationDropsPicturesInAndOut)
{
    TitleScene title;
    title.build("Studio Information", {pictureItem({200, 300})}, title.timing(0, 8000));
    QGraphicsObject* const picture = title.built().at(0);
    auto bottom = [&] { return picture->mapRectToScene(picture->boundingRect()).bottom(); };
    title.seek(4000);
    double const rest = picture->y();
    QRectF const placed = picture->mapRectToScene(picture->boundingRect());
    EXPECT_NEAR(placed.top(), 300, 1e-6);
    // In from above the scene over the first unit, out downwards by its own extent over the last.
    struct Probe
    {
        int ms;
        double bottom;
    };
    for (Probe const probe :
        {Probe {0, 0.0}, Probe {500, placed.bottom() / 2}, Probe {1000, placed.bottom()}, Probe {6900, placed.bottom()},
            Probe {7500, placed.bottom() + (rest + placed.bottom() - placed.top()) / 2}}) {
        title.seek(probe.ms);
        EXPECT_NEAR(bottom(), probe.bottom, 1e-6) << "at " << probe.ms << " ms";
        EXPECT_TRUE(picture->isVisible());
    }
    title.seek(8010);
    EXPECT_FALSE(picture->isVisible());
}

} // namespace

namespace {

// Stored presets may carry any speed: no script of these may overflow a time or put a value that is not a
// number on an item.
TEST_F(TitleScripts, DegenerateSpeedsLeaveEveryItemFinite)
{
    double const speeds[]
        = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e-300};
    char const* const scripts[] = {"Empty", "TitleStandard", "CalloutStandard", "CalloutAnimated", "OneByOne", "Frame",
        "Line", "TvExperts", "RibbonTheEnd", "RibbonAndStars", "SimpleStars", "LabelGeometric", "SunLabel",
        "DiamondLabel", "Text With Line", "Simple3", "Simple4", "Simple5", "Simple6", "Studio Information"};
    for (char const* script : scripts) {
        for (double speed : speeds) {
            SCOPED_TRACE(std::string(script) + " at speed " + std::to_string(speed));
            TitleScene title;
            title.build(script,
                {textItem("One", {100, 100}, "Fade In Out"), pictureItem({300, 300}),
                    textItem("Two", {100, 200}, "Roll Up"), timerItem({500, 500})},
                title.timing(1000, 7000, speed));
            for (int ms : {0, 1000, 2500, 4000, 6999, 8000}) {
                title.seek(ms);
                for (QGraphicsObject* item : title.built()) {
                    EXPECT_TRUE(std::isfinite(item->x()) && std::isfinite(item->y())) << "at " << ms << " ms";
                    EXPECT_TRUE(std::isfinite(item->opacity()) && std::isfinite(item->scale())) << "at " << ms;
                }
            }
        }
    }
}

} // namespace

namespace {

QMutex threadWarningsLock;
QStringList threadWarnings;

void collectThreadWarnings(QtMsgType, QMessageLogContext const&, QString const& message)
{
    QMutexLocker const lock(&threadWarningsLock);
    if (message.contains("thread", Qt::CaseInsensitive))
        threadWarnings << message;
}

// Overlays build and draw their scenes on worker threads, several at once.
TEST_F(TitleScripts, BuildAndDrawOnWorkerThreadsWithoutThreadWarnings)
{
    QStringList const scripts {"Text With Line", "Simple3", "Simple4", "Simple5", "Simple6", "Studio Information",
        "Line", "OneByOne", "SunLabel"};
    QStringList roles;
    for (auto const& entry : TitleHelper::standardRoleMap)
        roles << entry.first;
    threadWarnings.clear();
    QtMessageHandler const previous = qInstallMessageHandler(collectThreadWarnings);
    std::vector<int> inked(2, 0);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int index = 0; index < 2; ++index) {
        threads.emplace_back(QThread::create([&, index] {
            for (QString const& script : scripts) {
                TitleScene title;
                std::vector<Overlay::Item> items {pictureItem({600, 100})};
                for (int i = 0; i < roles.size(); ++i)
                    items.push_back(textItem("Role", {50.0 + 300 * (i % 4), 150.0 + 140 * (i / 4)},
                        roles[(i + index) % roles.size()].toStdString()));
                title.build(script, items, title.timing(0, 8000));
                for (int ms : {500, 1500, 4000, 7500}) {
                    title.seek(ms);
                    QImage image(640, 360, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    title.scene.render(&painter);
                    painter.end();
                    if (ms == 4000 && qAlpha(image.pixel(image.width() * 650 / 1280, 150 * 360 / 720)) > 0)
                        ++inked[index];
                }
            }
        }));
        Vorlix::Util::handOverAtEnd(threads.back().get());
        threads.back()->start();
    }
    for (auto& thread : threads)
        Vorlix::Util::waitTakingOver(thread.get());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(threadWarnings.isEmpty()) << threadWarnings.join("\n").toStdString();
    // The picture rests where it was placed while the scene is drawn.
    EXPECT_GT(inked[0], 0);
    EXPECT_GT(inked[1], 0);
}

} // namespace
