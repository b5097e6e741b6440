// Runs with QT_SCALE_FACTOR=2: the canvas's backing store has two device pixels per desktop pixel.
#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <ScreenshotTaker/IScreenshotTaker.h>
#include <testsupport/Wait.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace Vorlix::TW::Service::AreaSelector;
namespace Canvas = Vorlix::TW::Service::DesktopCanvas;

namespace {

class NoScreenshots : public Vorlix::Tarnwell::IScreenshotTaker
{
public:
    QImage TakeScreenshot(QRect const&) const override { return QImage(); }
};

} // namespace

TEST(SelectorAtScaleTwo, FrameAndGrabZonesMoveOutByOneOnTheRightAndBottom)
{
    Canvas::Detail::SetScreenLayoutForTesting(Canvas::Detail::ScreenLayout{{QRect(0, 0, 400, 300)}, 0, false});
    auto canvas = std::make_shared<Canvas::Canvas>();
    auto selector = std::make_shared<DesktopAreaSelector>(canvas, std::make_shared<NoScreenshots>());
    canvas->Show();
    QWidget* window = QWidget::find(canvas->GetWinId().front());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    selector->SetEnabled(true);
    QRect const area(100, 80, 120, 90); // right 219, bottom 169
    selector->RequestArea(area, AreaValidator());
    canvas->Update();
    KW_TRY_VERIFY(canvas->GetPixelColor(QPoint(10, 10)).isValid());
    ASSERT_DOUBLE_EQ(canvas->GetMaxScaleFactor(area), 2.0);

    // The width-4 stroke: 4 pixels left of the area; on the right one cleared pixel, then 4.
    QRgb const border = selector->GetStyle()->GetDefaultBorderColor().rgb();
    struct Probe
    {
        QPoint p;
        bool border;
    };
    Probe const probes[] = {
        {QPoint(area.left() - 1, 120), true},
        {QPoint(area.left() - 4, 120), true},
        {QPoint(area.left() - 5, 120), false},
        {QPoint(area.right() + 1, 120), false},
        {QPoint(area.right() + 2, 120), true},
        {QPoint(area.right() + 5, 120), true},
        {QPoint(area.right() + 6, 120), false},
        {QPoint(150, area.top() - 4), true},
        {QPoint(150, area.bottom() + 1), false},
        {QPoint(150, area.bottom() + 2), true},
        {QPoint(150, area.bottom() + 6), false},
    };
    for (Probe const& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.p.x() << "," << probe.p.y());
        EXPECT_EQ(canvas->GetPixelColor(probe.p).rgb() == border, probe.border);
    }

    // The right grab zone follows the stroke: the cleared pixel grabs nothing, the next one the edge.
    auto press = [&](QPoint const& g) {
        QMouseEvent event(
            QEvent::MouseButtonPress, window->mapFromGlobal(g), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    auto release = [&](QPoint const& g) {
        QMouseEvent event(
            QEvent::MouseButtonRelease, window->mapFromGlobal(g), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    press(QPoint(area.right() + 1, 120));
    EXPECT_EQ(selector->GetState(), DesktopAreaSelector::State::Shown);
    release(QPoint(area.right() + 1, 120));
    press(QPoint(area.right() + 2, 120));
    EXPECT_EQ(selector->GetState(), DesktopAreaSelector::State::Adjusting);
    release(QPoint(area.right() + 2, 120));

    selector.reset();
    canvas.reset();
    Canvas::Detail::SetScreenLayoutForTesting(std::nullopt);
}
