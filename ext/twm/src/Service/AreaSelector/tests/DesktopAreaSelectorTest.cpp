#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/AreaSelector/Impl/SelectorGeometry.h"
#include "Service/AreaSelector/Impl/SelectorPainting.h"
#include "Service/AreaSelector/Selecting/IPickingStrategy.h"
#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <ScreenshotTaker/IScreenshotTaker.h>
#include <testsupport/Wait.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Vorlix::TW::Service::AreaSelector;
namespace Geo = Vorlix::TW::Service::AreaSelector::Impl;
namespace Canvas = Vorlix::TW::Service::DesktopCanvas;
using Side = Geo::RectSide;
using State = DesktopAreaSelector::State;

namespace {

QRegion RegionOf(QVector<QRect> const& rects)
{
    QRegion region;
    for (QRect const& r : rects)
        region += r;
    return region;
}

class FixedPick : public IPickingStrategy
{
public:
    Area PickArea(QPoint const& point) override
    {
        return window.contains(point) ? Area{window, QStringLiteral("helper"), nullptr} : Area();
    }
    QRect window;
};

class BlankScreenshots : public Vorlix::Tarnwell::IScreenshotTaker
{
public:
    QImage TakeScreenshot(QRect const& rect) const override
    {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    }
};

} // namespace

TEST(SelectorGeometry, ResizeAboutCenterSplitsOddDifferences)
{
    struct Row
    {
        QRect from;
        QSize to;
        QRect expected;
    };
    Row const rows[] = {
        {QRect(100, 100, 10, 10), QSize(13, 10), QRect(QPoint(98, 100), QPoint(110, 109))},  // left 2, right 1
        {QRect(100, 100, 11, 10), QSize(14, 10), QRect(QPoint(99, 100), QPoint(112, 109))},  // left 1, right 2
        {QRect(100, 100, 13, 10), QSize(10, 10), QRect(QPoint(102, 100), QPoint(111, 109))},
        {QRect(100, 100, 10, 11), QSize(10, 14), QRect(QPoint(100, 99), QPoint(109, 112))},
        {QRect(100, 100, 10, 10), QSize(10, 10), QRect(100, 100, 10, 10)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from.width() << "x" << row.from.height());
        QRect const got = Geo::ResizeAboutCenter(row.from, row.to);
        EXPECT_EQ(got, row.expected);
        EXPECT_EQ(got.size(), row.to);
    }
}

TEST(SelectorGeometry, FittingKeepsTheSizeWhereItCanElseTakesTheBestScreen)
{
    QVector<QRect> const screens{QRect(0, 0, 800, 600), QRect(800, 0, 640, 480)};
    QRegion const region = RegionOf(screens);
    // Inside: unchanged.
    EXPECT_EQ(Geo::FitIntoDesktop(QRect(10, 10, 100, 100), region, screens), QRect(10, 10, 100, 100));
    // Partly off the left edge: moved in, size kept.
    QRect const moved = Geo::FitIntoDesktop(QRect(-50, 10, 100, 100), region, screens);
    EXPECT_EQ(moved.size(), QSize(100, 100));
    EXPECT_TRUE(Geo::LiesIn(region, moved)) << moved.x() << "," << moved.y();
    // Over the gap below the smaller screen: moved up into the desktop.
    QRect const gap = Geo::FitIntoDesktop(QRect(900, 450, 100, 100), region, screens);
    EXPECT_TRUE(Geo::LiesIn(region, gap));
    EXPECT_EQ(gap.size(), QSize(100, 100));
    // Larger than every screen: the geometry of the screen that holds most of it.
    EXPECT_EQ(Geo::FitIntoDesktop(QRect(-100, -100, 1000, 900), region, screens), screens[0]);
    // Off every screen: nothing.
    EXPECT_TRUE(Geo::FitIntoDesktop(QRect(5000, 5000, 10, 10), region, screens).isNull());
}

TEST(SelectorGeometry, AfterAScreenChangeTheAreaGoesToThePrimaryCentre)
{
    QRect const primary(0, 0, 1280, 720); // centre (639, 359)
    QRegion const region(primary);
    struct Row
    {
        char const* name;
        QRect area;
        QRect expected;
    };
    Row const rows[] = {
        {"still inside", QRect(10, 10, 300, 200), QRect(10, 10, 300, 200)},
        {"fits on the primary", QRect(2000, 100, 300, 200), QRect(639 - 150, 359 - 100, 300, 200)},
        {"too large for it", QRect(2000, 100, 1600, 200), QRect(639 - 320, 359 - 240, 640, 480)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Geo::RelocateAfterScreenChange(row.area, region, primary), row.expected);
    }
}

TEST(SelectorGeometry, AdjustingSlidesAlongEdgesAndKeepsTheMinimumSize)
{
    QRegion const region(QRect(0, 0, 800, 600));
    // The move handle pushed up and right against the top edge: the horizontal part still moves it.
    QRect const atTop(100, 0, 200, 100);
    QPoint const anchor = Geo::AnchorOf(atTop, Side::Center);
    QRect const slid = Geo::AdjustRectangle(atTop, Side::Center, anchor, QPoint(30, -20), region);
    EXPECT_EQ(slid, atTop.translated(30, 0));
    // Against a corner nothing fits: unchanged.
    QRect const corner(0, 0, 200, 100);
    EXPECT_EQ(Geo::AdjustRectangle(corner, Side::Center, Geo::AnchorOf(corner, Side::Center), QPoint(-5, -5), region),
        corner);
    // The left edge dragged past the right one stops at a width of 16.
    QRect const area(100, 100, 100, 100);
    QRect const narrowed
        = Geo::AdjustRectangle(area, Side::Left, Geo::AnchorOf(area, Side::Left), QPoint(500, 0), region);
    EXPECT_EQ(narrowed.width(), 16);
    EXPECT_EQ(narrowed.right(), area.right());
    // A corner moves both of its edges.
    QRect const grown
        = Geo::AdjustRectangle(area, Side::BottomRight, area.bottomRight(), QPoint(10, 20), region);
    EXPECT_EQ(grown, area.adjusted(0, 0, 10, 20));
}

TEST(SelectorGeometry, GrabZonesLieOutsideTheAreaAsWideAsTheFrame)
{
    QRect const area(100, 100, 200, 100); // right 299, bottom 199
    struct Row
    {
        QPoint p;
        int extra;
        Side expected;
    };
    Row const rows[] = {
        {QPoint(96, 150), 0, Side::Left},
        {QPoint(95, 150), 0, Side::None},
        {QPoint(100, 150), 0, Side::None},
        {QPoint(300, 150), 0, Side::Right},
        {QPoint(303, 150), 0, Side::Right},
        {QPoint(300, 150), 1, Side::None}, // scaled screens move the right zone out by one
        {QPoint(304, 150), 1, Side::Right},
        {QPoint(150, 97), 0, Side::Top},
        {QPoint(150, 203), 0, Side::Bottom},
        {QPoint(97, 97), 0, Side::TopLeft},
        {QPoint(302, 97), 0, Side::TopRight},
        {QPoint(97, 202), 0, Side::BottomLeft},
        {QPoint(302, 202), 0, Side::BottomRight},
        {QPoint(199, 149), 0, Side::Center},
        {QPoint(150, 150), 0, Side::None},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p.x() << "," << row.p.y() << " e=" << row.extra);
        EXPECT_EQ(Geo::SideForPoint(row.p, area, 4, row.extra, 32), row.expected);
    }
}

TEST(SelectorGeometry, HighlightsAreAtLeastSixteenSquareAndOnTheDesktop)
{
    QVector<QRect> const screens{QRect(0, 0, 800, 600)};
    QRegion const region = RegionOf(screens);
    EXPECT_EQ(Geo::HighlightRect(QRect(10, 10, 5, 8), region, screens), QRect(10, 10, 16, 16));
    EXPECT_EQ(Geo::HighlightRect(QRect(-100, 50, 300, 200), region, screens), QRect(0, 50, 200, 200));
    EXPECT_TRUE(Geo::HighlightRect(QRect(900, 50, 300, 200), region, screens).isNull());
}

TEST(SelectorPainting, FrameStrokeCentresFollowTheWidthAndScale)
{
    QRect const r(10, 10, 50, 40);
    EXPECT_EQ(Geo::FrameOutline(r, 4, 2.0), QRect(QPoint(8, 8), QPoint(r.right() + 3, r.bottom() + 3)));
    EXPECT_EQ(Geo::FrameOutline(r, 4, 1.0), QRect(QPoint(8, 8), QPoint(r.right() + 2, r.bottom() + 2)));
    EXPECT_EQ(Geo::FrameOutline(r, 1, 1.0), QRect(QPoint(9, 9), QPoint(r.right(), r.bottom())));

    // On a device of ratio 2 the width-4 stroke centred 2 px left of the area ends at its edge, and the one
    // centred 3 px right of it leaves one cleared pixel next to the area; the area stays clear.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(QColor(0, 0, 0, 90));
    {
        QPainter painter(&image);
        Geo::DrawFrame(painter, r, 4, Qt::red, 2.0);
    }
    auto alphaAt = [&](double x, double y) { return qAlpha(image.pixel(int(x * 2), int(y * 2))); };
    EXPECT_EQ(alphaAt(30, 30), 0);                // inside
    EXPECT_EQ(alphaAt(r.left() - 0.5, 30), 255);  // left stroke reaches the edge
    EXPECT_EQ(alphaAt(r.left() - 4.5, 30), 90);   // and is 4 wide
    EXPECT_EQ(alphaAt(r.right() + 1.5, 30), 0);    // a cleared pixel between area and right stroke
    EXPECT_EQ(alphaAt(r.right() + 2.25, 30), 255); // right stroke centred 3 px past the area
    EXPECT_EQ(alphaAt(r.right() + 5.75, 30), 255);
    EXPECT_EQ(alphaAt(r.right() + 6.25, 30), 90);
    EXPECT_EQ(alphaAt(30, r.bottom() + 1.5), 0);
    EXPECT_EQ(alphaAt(30, r.bottom() + 2.25), 255);
}

TEST(SelectorPainting, FrozenShowsTheBlinkingFrameAndShadeOnlyWhenAsked)
{
    DesktopAreaSelectorStyle style;
    QImage handle(32, 32, QImage::Format_ARGB32_Premultiplied);
    handle.fill(Qt::blue);
    QRect const area(50, 50, 100, 80);
    QPoint const centre(100, 90);
    struct Row
    {
        char const* name;
        bool frozen;
        bool shadow;
        int state;
        int shadeAlpha;
        bool icon;
    };
    Row const rows[] = {
        {"frozen", true, false, 4, 0, false},
        {"frozen with shadow", true, true, 4, 90, false},
        {"shown", false, false, 4, 90, true},
        {"adjusting", false, false, 3, 90, true},
        {"inactive", false, false, 0, 0, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green); // whatever was there must be cleared
        Geo::SelectorPaintState s;
        s.state = row.state;
        s.frozen = row.frozen;
        s.shadowAroundArea = row.shadow;
        s.desktop = image.rect();
        s.area = area;
        s.blinkColor = Qt::red;
        s.handle = handle;
        s.style = &style;
        {
            QPainter painter(&image);
            Geo::PaintSelector(painter, s);
        }
        EXPECT_EQ(qAlpha(image.pixel(250, 250)), row.shadeAlpha);
        QColor const frame = image.pixelColor(area.left() - 1, 90);
        EXPECT_EQ(frame.rgb(), (row.frozen ? QColor(Qt::red) : style.GetDefaultBorderColor()).rgb());
        EXPECT_EQ(image.pixelColor(centre) == QColor(Qt::blue), row.icon);
        if (!row.icon) {
            EXPECT_EQ(qAlpha(image.pixel(centre)), 0);
        }
    }
}

TEST(SelectorPainting, SmallAreasScaleTheHandleIconDown)
{
    DesktopAreaSelectorStyle style;
    QImage handle(32, 32, QImage::Format_ARGB32_Premultiplied);
    handle.fill(Qt::blue);
    for (int side : {20, 40}) {
        SCOPED_TRACE(side);
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        Geo::SelectorPaintState s;
        s.state = 4;
        s.desktop = image.rect();
        s.area = QRect(50, 50, side, 60);
        s.handle = handle;
        s.style = &style;
        {
            QPainter painter(&image);
            Geo::PaintSelector(painter, s);
        }
        QRect painted;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::blue))
                    painted |= QRect(x, y, 1, 1);
        int const expected = std::min(side, 32);
        EXPECT_EQ(painted.size(), QSize(expected, expected));
    }
}

TEST(SelectorPainting, HoveringDrawsCrosshairAndMagnifierOnlyThen)
{
    DesktopAreaSelectorStyle style;
    QImage grab(21, 21, QImage::Format_ARGB32);
    grab.fill(Qt::white);
    QImage const magnifier = Geo::BuildMagnifier(grab, style.GetMagnifierColor());
    ASSERT_EQ(magnifier.size(), QSize(100, 100));
    for (int state : {1, 4}) {
        SCOPED_TRACE(state);
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        Geo::SelectorPaintState s;
        s.state = state;
        s.desktop = image.rect();
        s.cursor = QPoint(200, 150);
        s.magnifier = magnifier;
        s.style = &style;
        {
            QPainter painter(&image);
            Geo::PaintSelector(painter, s);
        }
        bool const hovering = state == 1;
        // A thick tick 100 px above the cursor, and the magnifier's inside below left of it.
        EXPECT_EQ(image.pixelColor(200, 50).rgb() == style.GetDefaultBorderColor().rgb(), hovering);
        EXPECT_EQ(qAlpha(image.pixel(200 - 80 + 10, 150 + 80 + 7)) == 255, hovering);
    }
}

// The selector on an offscreen canvas over one injected 800 x 600 screen.
class DesktopAreaSelectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<Area>("Vorlix::TW::Service::AreaSelector::Area");
        Canvas::Detail::SetScreenLayoutForTesting(Canvas::Detail::ScreenLayout{{QRect(0, 0, 800, 600)}, 0, false});
        canvas = std::make_shared<Canvas::Canvas>();
        selector = std::make_shared<DesktopAreaSelector>(canvas, std::make_shared<BlankScreenshots>());
        selector->SetPickingStrategy(&pick);
        canvas->Show();
        window = QWidget::find(canvas->GetWinId().front());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        selector.reset();
        canvas.reset();
        Canvas::Detail::SetScreenLayoutForTesting(std::nullopt);
    }

    QPoint Local(QPoint const& global) const { return window->mapFromGlobal(global); }
    void Press(QPoint const& g) { QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, Local(g)); }
    // QTest moves the cursor only; the canvas needs the move event with the button held.
    void Move(QPoint const& g, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, Local(g), g, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void Release(QPoint const& g) { QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, Local(g)); }
    void Arm(QPoint const& cursor)
    {
        QCursor::setPos(cursor);
        selector->SetEnabled(true);
        selector->SelectNewArea();
    }

    FixedPick pick;
    std::shared_ptr<Canvas::Canvas> canvas;
    std::shared_ptr<DesktopAreaSelector> selector;
    QWidget* window = nullptr;
};

TEST_F(DesktopAreaSelectorTest, AClickOnNothingStaysHoveringWithoutSignals)
{
    Arm(QPoint(300, 300));
    QSignalSpy finished(selector.get(), &AbstractAreaSelector::SelectingFinished);
    QSignalSpy changed(selector.get(), &AbstractAreaSelector::SelectedAreaChanged);
    Press(QPoint(300, 300));
    Release(QPoint(300, 300));
    EXPECT_EQ(selector->GetState(), State::Hovering);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DesktopAreaSelectorTest, AShortDragDrawsTheMinimumArea)
{
    Arm(QPoint(300, 300));
    QSignalSpy finished(selector.get(), &AbstractAreaSelector::SelectingFinished);
    Press(QPoint(300, 300));
    Move(QPoint(302, 300)); // starts the drawing
    Move(QPoint(303, 300));
    Release(QPoint(303, 300));
    EXPECT_EQ(selector->GetState(), State::Shown);
    QRect const r = selector->GetSelectedArea().rect;
    EXPECT_EQ(r.size(), QSize(16, 16));
    EXPECT_EQ(r.left(), 300);
    EXPECT_EQ(r.top(), 300 - 15);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(DesktopAreaSelectorTest, AClickOnAPickedWindowSelectsIt)
{
    pick.window = QRect(100, 120, 200, 150);
    Arm(QPoint(150, 150));
    EXPECT_EQ(selector->GetTemporaryArea().rect, pick.window);
    QSignalSpy changed(selector.get(), &AbstractAreaSelector::SelectedAreaChanged);
    Press(QPoint(150, 150));
    Release(QPoint(150, 150));
    EXPECT_EQ(selector->GetState(), State::Shown);
    EXPECT_EQ(selector->GetSelectedArea().rect, pick.window);
    EXPECT_EQ(selector->GetSelectedArea().text, QStringLiteral("helper"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DesktopAreaSelectorTest, TheHandleSlidesAlongTheScreenEdge)
{
    selector->SetEnabled(true);
    selector->RequestArea(QRect(100, 0, 200, 100), AreaValidator());
    ASSERT_EQ(selector->GetState(), State::Shown);
    QPoint const handle(199, 49);
    Press(handle);
    ASSERT_EQ(selector->GetState(), State::Adjusting);
    Move(handle + QPoint(40, -30));
    Release(handle + QPoint(40, -30));
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(140, 0, 200, 100));
}

TEST_F(DesktopAreaSelectorTest, ArrowsNudgeButNeverPastTheDesktopEdge)
{
    selector->SetEnabled(true);
    selector->RequestArea(QRect(0, 100, 50, 50), AreaValidator());
    QSignalSpy changed(selector.get(), &AbstractAreaSelector::SelectedAreaChanged);
    QSignalSpy keys(selector.get(), &AbstractAreaSelector::KeyPressed);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(0, 100, 50, 50));
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(1, 100, 50, 50));
    // Escape while shown is only reported.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(selector->GetState(), State::Shown);
    EXPECT_EQ(keys.count(), 3);
}

TEST_F(DesktopAreaSelectorTest, RequestsResizeAboutTheCentreAndHonourValidators)
{
    selector->SetEnabled(true);
    selector->RequestArea(QRect(100, 100, 10, 10), AreaValidator());
    selector->RequestAreaSize(QSize(13, 10), AreaValidator());
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(QPoint(98, 100), QPoint(110, 109)));
    // A validator's answer is taken as it is, even off the desktop; the same answer again changes nothing.
    QSignalSpy changed(selector.get(), &AbstractAreaSelector::SelectedAreaChanged);
    AreaValidator const offDesktop = [](QRect const&, QRect const&) { return QRect(-50, -50, 20, 20); };
    selector->RequestArea(QRect(1, 1, 5, 5), offDesktop);
    selector->RequestAreaShift(QPoint(5, 5), offDesktop);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(-50, -50, 20, 20));
}

TEST_F(DesktopAreaSelectorTest, RemovingTheAreasScreenMovesItToThePrimaryCentre)
{
    struct Row
    {
        char const* name;
        QRect area;
        QRect expected;
    };
    // The second screen goes; the primary of 800 x 600 has its centre at (399, 299).
    Row const rows[] = {
        {"fits", QRect(900, 100, 200, 100), QRect(299, 249, 200, 100)},
        {"too large", QRect(700, 10, 850, 500), QRect(79, 59, 640, 480)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas::Detail::SetScreenLayoutForTesting(
            Canvas::Detail::ScreenLayout{{QRect(0, 0, 800, 600), QRect(800, 0, 800, 600)}, 0, false});
        emit qApp->screenRemoved(QGuiApplication::primaryScreen());
        selector->SetEnabled(true);
        selector->RequestArea(row.area, AreaValidator());
        ASSERT_EQ(selector->GetSelectedArea().rect, row.area);
        QSignalSpy changed(selector.get(), &AbstractAreaSelector::SelectedAreaChanged);
        Canvas::Detail::SetScreenLayoutForTesting(Canvas::Detail::ScreenLayout{{QRect(0, 0, 800, 600)}, 0, false});
        emit qApp->screenRemoved(QGuiApplication::primaryScreen());
        EXPECT_EQ(selector->GetSelectedArea().rect, row.expected);
        EXPECT_EQ(changed.count(), 1);
    }
}

// The offscreen backing store has no alpha channel (the shade is probed on images above): colours only.
TEST_F(DesktopAreaSelectorTest, TheCanvasShowsFrameAndHandleUnlessFrozen)
{
    selector->SetEnabled(true);
    selector->RequestArea(QRect(100, 100, 201, 151), AreaValidator());
    QPoint const centre(200, 175);
    canvas->Update();
    KW_TRY_VERIFY(canvas->GetPixelColor(centre).isValid());
    EXPECT_EQ(canvas->GetPixelColor(QPoint(98, 120)).rgb(), selector->GetStyle()->GetDefaultBorderColor().rgb());
    EXPECT_EQ(canvas->GetPixelColor(centre).rgb(), QColor(Qt::white).rgb()); // the handle's arrows cross here
    selector->Freeze(true);
    canvas->Update();
    EXPECT_EQ(canvas->GetPixelColor(QPoint(99, 120)).rgb(), selector->GetStyle()->GetFirstBlinkingColor().rgb());
    EXPECT_NE(canvas->GetPixelColor(centre).rgb(), QColor(Qt::white).rgb());
    // While frozen the mouse changes nothing.
    Press(QPoint(98, 120));
    Move(QPoint(60, 120));
    Release(QPoint(60, 120));
    EXPECT_EQ(selector->GetSelectedArea().rect, QRect(100, 100, 201, 151));
}
