#include <Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h>
#include <Module/Capturing/UI/CountdownWindow/CountdownWindow.h>

#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

using Vorlix::TW::Module::Capturing::UI::CaptureControlPanel;
using Vorlix::TW::Module::Capturing::UI::CountdownWindow;

namespace {

void Save(const QImage& image, const QString& name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("KW_SHOT_DIR"));
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path + QStringLiteral(".tmp.png"));
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".tmp.png"), path);
}

// The window's bounding shape as another client of the server sees it.
QRegion BoundingShape(WId window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, static_cast<Window>(window), ShapeBounding, &count, &ordering);
    QRegion region;
    for (int i = 0; i < count; ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    XCloseDisplay(display);
    return region;
}

int Brightness(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

} // namespace

TEST(CapturingWindowsShot, TheControlBarShowsItsButtonsAndText)
{
    CaptureControlPanel panel(nullptr);
    panel.setStyleSheet("#CaptureControlPanel { background: #2060c0; } QLabel { color: white; }");
    panel.SetMode(CaptureControlPanel::Mode::Capturing);
    panel.SetInfo("00:00:07");
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(100);
    const QImage shot = panel.grab().toImage();
    Save(shot, QStringLiteral("control-bar.png"));

    ASSERT_FALSE(shot.isNull());
    // The background shows where no child is, and the label's text draws white strokes on it.
    const QPoint gap = panel.findChild<QWidget*>("stopButtonRightSpacer")->geometry().center();
    EXPECT_EQ(QColor(shot.pixel(gap * shot.devicePixelRatio())), QColor("#2060c0"));
    const QRect label = panel.findChild<QLabel*>("infoLabel")->geometry();
    int bright = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            bright += Brightness(shot.pixel(x, y)) > 600 ? 1 : 0;
    EXPECT_GT(bright, 10);
}

TEST(CapturingWindowsShot, WithoutACompositorTheCountdownShapesItselfToItsFrame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the application on an X server";
    auto ui = std::make_shared<Vorlix::Tarnwell::UiSettings>();
    auto hotkeys = std::make_shared<Vorlix::Tarnwell::HotkeySettings>();
    hotkeys->SetGlobalHotkeyPauseResumeCapture("Ctrl+Shift+P");
    hotkeys->SetGlobalHotkeyStartStopCapture("Ctrl+Shift+S");
    hotkeys->SetGlobalHotkeyTakeScreenshot("Ctrl+Shift+T");
    CountdownWindow window(ui, hotkeys, std::make_shared<Vorlix::Tarnwell::SchedulerSettings>());
    // The program's theme gives the frame its look; this stands in for it.
    window.setStyleSheet("#countdownFrame { background: rgb(40, 160, 60); } QLabel { color: white; }"
                         "#timeoutLabel { font-size: 96px; } #hotkeysFrame QFrame { margin: 0 8px; }");
    window.StartCountdown(QPoint(1, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);

    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(window.geometry(), screen->geometry());
    const QRect frame = window.findChild<QFrame*>("countdownFrame")->geometry();
    ASSERT_TRUE(frame.isValid());
    EXPECT_LT(frame.width(), window.width());
    EXPECT_TRUE(QTest::qWaitFor([&] { return BoundingShape(window.winId()) == QRegion(frame); }, 2000))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

    const QImage shot = screen->grabWindow(0).toImage();
    Save(shot, QStringLiteral("countdown.png"));
    ASSERT_FALSE(shot.isNull());
    // The frame is on the screen, and next to it what was there before shows through instead of the window.
    const QPoint inside(frame.left() + 2, frame.top() + 2);
    EXPECT_EQ(QColor(shot.pixel(inside)), QColor(40, 160, 60));
    const QPoint outside(frame.left() - 20, frame.center().y());
    EXPECT_NE(QColor(shot.pixel(outside)), QColor(40, 160, 60));
    window.BreakCountdown();
}
