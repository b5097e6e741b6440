#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/AreaSelector/Selecting/PickingStrategy.h"
#include "Service/DesktopCanvas/Canvas.h"

#include "ListedFrame.h"

#include <libTWUtilCommon/WindowList.h>
#include <testsupport/DesktopCases.h>
#include <testsupport/X11Rig.h>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Klipwerk::Test::HelperWindow;
using Vorlix::TW::Service::AreaSelector::AreaValidator;
using Vorlix::TW::Service::AreaSelector::DesktopAreaSelector;
using Vorlix::TW::Service::AreaSelector::PickingStrategy;
using Vorlix::TW::Service::DesktopCanvas::Canvas;

// The selector over a real desktop (label gl), with and without a window manager.
class SelectorPickX11 : public Klipwerk::Test::WithAndWithoutWindowManager
{
protected:
    void Send(QWidget* window, QEvent::Type type, QPoint const& global, Qt::MouseButton button,
        Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
};

TEST_P(SelectorPickX11, HoveringHighlightsAnotherProgramsWindowAndAClickSelectsIt)
{
    HelperWindow helper(display(), {QRect(100, 100, 240, 180), Qt::blue});
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
    QRect const frame = ListedFrameOf(helper.window(), GetParam());
    ASSERT_FALSE(frame.isNull());

    // A window of our own above the helper, and the canvas above everything.
    QPoint const ownPoint = frame.topLeft() + QPoint(160, 40);
    QWidget own(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    own.setGeometry(QRect(ownPoint - QPoint(10, 10), QSize(60, 60)));
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));

    auto canvas = std::make_shared<Canvas>();
    auto selector = std::make_shared<DesktopAreaSelector>(canvas);
    PickingStrategy picking;
    selector->SetPickingStrategy(&picking);
    QPoint const inside = frame.topLeft() + QPoint(20, 20);
    QCursor::setPos(inside);
    selector->SetEnabled(true);
    selector->SelectNewArea();
    QWidget* window = QWidget::find(canvas->GetWinId().front());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(selector->GetTemporaryArea().rect, frame);

    // Our own windows, the canvas among them, are looked through; bare desktop highlights nothing.
    Send(window, QEvent::MouseMove, ownPoint, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(selector->GetTemporaryArea().rect, frame);
    Send(window, QEvent::MouseMove, frame.bottomRight() + QPoint(30, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(selector->GetTemporaryArea().rect.isNull());

    Send(window, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    Send(window, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(selector->GetState(), DesktopAreaSelector::State::Shown);
    EXPECT_EQ(selector->GetSelectedArea().rect, frame);
}

INSTANTIATE_TEST_SUITE_P(, SelectorPickX11, ::testing::Values(false, true),
    [](auto const& info) { return info.param ? "WindowManager" : "NoWindowManager"; });

} // namespace
