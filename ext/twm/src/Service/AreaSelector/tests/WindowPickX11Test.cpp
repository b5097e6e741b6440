#include "Service/AreaSelector/Selecting/PickingStrategy.h"

#include "ListedFrame.h"

#include <libTWUtilCommon/WindowList.h>
#include <testsupport/DesktopCases.h>
#include <testsupport/X11Rig.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Klipwerk::Test::HelperWindow;
using Klipwerk::Test::WindowManager;
using Vorlix::TW::Service::AreaSelector::PickingStrategy;

class WindowPickX11 : public Klipwerk::Test::WithAndWithoutWindowManager
{ };

TEST_P(WindowPickX11, PicksTheFrameOfAnotherProgramsWindow)
{
    bool const managed = GetParam();
    HelperWindow below(display(), {QRect(100, 100, 240, 180), Qt::blue});
    ASSERT_TRUE(below.isReady()) << below.error().toStdString();
    QRect const frame = ListedFrameOf(below.window(), managed);
    ASSERT_FALSE(frame.isNull());
    if (managed)
        EXPECT_TRUE(frame.contains(QRect(frame.topLeft() + QPoint(1, 1), QSize(240, 180)))) << "decoration around";
    else
        EXPECT_EQ(frame, QRect(100, 100, 240, 180));

    // Above it: a desktop panel and a window of our own.
    QPoint const panelPoint = frame.topLeft() + QPoint(60, 60);
    HelperWindow::Options dockOptions(QRect(panelPoint - QPoint(10, 10), QSize(60, 60)), Qt::green);
    dockOptions.type = HelperWindow::Type::Dock;
    dockOptions.overrideRedirect = true;
    HelperWindow dock(display(), dockOptions);
    ASSERT_TRUE(dock.isReady()) << dock.error().toStdString();

    QPoint const ownPoint = frame.topLeft() + QPoint(160, 30);
    QWidget own(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    own.setGeometry(QRect(ownPoint - QPoint(10, 10), QSize(60, 60)));
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    QTest::qWait(50);

    PickingStrategy strategy;
    QPoint const inside = frame.topLeft() + QPoint(20, 20);
    const struct
    {
        const char* what;
        QPoint point;
        QRect expected;
    } cases[] = {
        {"the window itself", inside, frame},
        {"through a panel above it", panelPoint, frame},
        {"through our own window above it", ownPoint, frame},
        {"bare desktop", frame.bottomRight() + QPoint(20, 20), QRect()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const area = strategy.PickArea(c.point);
        EXPECT_EQ(area.rect, c.expected);
        EXPECT_TRUE(area.text.isEmpty());
        EXPECT_EQ(area.data, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(, WindowPickX11, ::testing::Values(false, true),
    [](auto const& info) { return info.param ? "WindowManager" : "NoWindowManager"; });

} // namespace
