#include "ScreenshotTaker/ScreenshotTaker.h"

#include <libTWUtilCommon/WindowList.h>

#include <testsupport/DesktopCases.h>
#include <testsupport/X11Rig.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using Klipwerk::Test::HelperWindow;
using Klipwerk::Test::WindowManager;
using Vorlix::Tarnwell::ScreenshotTaker;

namespace {

QRect boundsOf(unsigned long id)
{
    for (const auto& window : Vorlix::Util::ListWindowsTopFirst()) {
        if (window.id == id)
            return window.bounds;
    }
    return QRect();
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

class ScreenshotTakerTest : public Klipwerk::Test::WithAndWithoutWindowManager
{ };

} // namespace

TEST_P(ScreenshotTakerTest, RectangleGivesItsSizeOpaque)
{
    const QImage image = ScreenshotTaker().TakeScreenshot(QRect(QPoint(10, 20), QPoint(109, 69)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(50, 25)), 255);
}

// What lies under our own window shows through it; a window named "Cursor" is left out, an unnamed one
// kept.
TEST_P(ScreenshotTakerTest, OwnAndCursorWindowsLeftOutUnnamedKept)
{
    HelperWindow::Options back(QRect(0, 0, 400, 300), QColor(255, 0, 0));
    back.name = "back";
    HelperWindow background(display(), back);
    ASSERT_TRUE(background.isReady()) << background.error().toStdString();
    HelperWindow::Options cursorOptions(QRect(250, 100, 80, 80), QColor(0, 0, 255));
    cursorOptions.name = "Cursor";
    HelperWindow cursor(display(), cursorOptions);
    ASSERT_TRUE(cursor.isReady()) << cursor.error().toStdString();
    HelperWindow unnamed(display(), HelperWindow::Options(QRect(40, 180, 80, 80), QColor(255, 255, 0)));
    ASSERT_TRUE(unnamed.isReady()) << unnamed.error().toStdString();

    QWidget own;
    own.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    own.setGeometry(150, 40, 80, 80);
    QPalette palette = own.palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    own.setPalette(palette);
    own.setAutoFillBackground(true);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    QApplication::processEvents();

    const QRect area(0, 0, 400, 300);
    const QImage image = ScreenshotTaker().TakeScreenshot(area);
    ASSERT_EQ(image.size(), area.size());
    const QPoint ownCentre = own.geometry().center();
    const QPoint cursorCentre = boundsOf(cursor.window()).center();
    const QPoint unnamedCentre = boundsOf(unnamed.window()).center();
    ASSERT_FALSE(cursorCentre.isNull());
    ASSERT_FALSE(unnamedCentre.isNull());
    EXPECT_TRUE(near(image.pixelColor(ownCentre), QColor(255, 0, 0))) << image.pixelColor(ownCentre).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(cursorCentre), QColor(255, 0, 0)))
        << image.pixelColor(cursorCentre).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(unnamedCentre), QColor(255, 255, 0)))
        << image.pixelColor(unnamedCentre).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ScreenshotTakerTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "NoWindowManager"; });

// Off X11 there is nothing to grab: the result is a null image.
TEST(ScreenshotTakerOffscreenTest, EmptyRectangleGivesNullImage)
{
    EXPECT_TRUE(ScreenshotTaker().TakeScreenshot(QRect()).isNull());
}
