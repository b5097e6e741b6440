#include "libTWUtilCommon/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Vorlix::Tarnwell;

namespace {

TEST(MenuBar, RectMeetsTheStripAtTheTopOfTheScreen)
{
    const QRect screen(100, 50, 1280, 800);
    struct Case
    {
        const char* what;
        QRect rect;
        int height;
        bool expected;
    } const cases[] = {
        {"inside the strip", QRect(200, 55, 10, 10), 25, true},
        {"reaching into its last row", QRect(200, 74, 10, 10), 25, true},
        {"starting just below it", QRect(200, 75, 10, 10), 25, false},
        {"ending just above it", QRect(200, 40, 10, 10), 25, false},
        {"covering it from above", QRect(200, 0, 10, 200), 25, true},
        {"left of the screen", QRect(0, 55, 100, 10), 25, false},
        {"touching its first column", QRect(0, 55, 101, 10), 25, true},
        {"right of the screen", QRect(1380, 55, 10, 10), 25, false},
        {"no strip", QRect(200, 55, 10, 10), 0, false},
        {"a negative height", QRect(200, 45, 10, 10), -5, false},
        {"an empty rect", QRect(200, 55, 0, 0), 25, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DoesRectIntersectMenuBar(c.rect, screen, c.height), c.expected);
    }
}

// The offscreen screen has no panel: nothing is in the way.
TEST(MenuBar, ScreenWithoutPanelHasNone)
{
    QScreen const* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(primary->availableGeometry(), primary->geometry());
    EXPECT_EQ(GetMenuBarHeight(), 0);
    EXPECT_FALSE(DoesRectIntersectMenuBar(QRect(primary->geometry().topLeft(), QSize(50, 50))));
}

TEST(WindowGeometry, WithoutWindowManagerTheFrameIsTheWindowsOwn)
{
    EXPECT_EQ(GetWindowFrameGeometry(nullptr), QRect());
    EXPECT_EQ(GetExtendedWindowFrameGeometry(nullptr), QRect());
    EXPECT_FALSE(ScreensHaveSeparateSpaces());

    QWidget window;
    window.setGeometry(30, 40, 200, 120);
    QWidget child(&window);
    child.setGeometry(5, 5, 20, 20);
    // Not shown yet, then shown.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        if (shown)
            window.show();
        EXPECT_EQ(GetWindowFrameGeometry(&window), window.frameGeometry());
        // A widget inside answers for its window.
        EXPECT_EQ(GetWindowFrameGeometry(&child), window.frameGeometry());
        EXPECT_TRUE(GetExtendedWindowFrameGeometry(&window).contains(GetWindowFrameGeometry(&window)));
    }
}

} // namespace
