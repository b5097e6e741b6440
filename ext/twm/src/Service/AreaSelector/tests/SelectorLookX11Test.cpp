#include "Service/AreaSelector/DesktopAreaSelector.h"
#include "Service/DesktopCanvas/Canvas.h"

#include <testsupport/X11Rig.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Klipwerk::Test::Compositor;
using Klipwerk::Test::HelperWindow;
using Vorlix::TW::Service::AreaSelector::DesktopAreaSelector;
using Vorlix::TW::Service::DesktopCanvas::Canvas;

bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

void send(QWidget* window, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// What the user sees of a drawn area over another program's window, as the X server shows it: with a
// compositing manager the desktop is shaded and the area left clear; without one the shade is left out
// (it would turn the screen black) and only the frame is drawn.
class SelectorLookX11 : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        if (GetParam()) {
            m_compositor = std::make_unique<Compositor>(qEnvironmentVariable("DISPLAY"));
            KW_START_COMPOSITOR(*m_compositor);
        }
    }

    std::unique_ptr<Compositor> m_compositor;
};

TEST_P(SelectorLookX11, ADrawnAreaIsClearFramedAndTheRestShadedWhenComposited)
{
    const bool composited = GetParam();
    const QColor red(255, 0, 0);
    HelperWindow helper(qEnvironmentVariable("DISPLAY"), {QRect(200, 150, 400, 300), red});
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();

    auto canvas = std::make_shared<Canvas>();
    auto selector = std::make_shared<DesktopAreaSelector>(canvas);
    selector->SetEnabled(true);
    const QPoint from(260, 210), to(460, 390);
    QCursor::setPos(from);
    selector->SelectNewArea();
    QWidget* window = QWidget::find(canvas->GetWinId().front());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    send(window, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(window, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(window, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(window, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(selector->GetState(), DesktopAreaSelector::State::Shown);
    const QRect area = selector->GetSelectedArea().rect;
    ASSERT_FALSE(area.isNull());

    // Let the window manager of the shapes and the compositor catch up with the last paint.
    QTest::qWait(400);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shots = qEnvironmentVariable("KW_SHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        screen.save(QDir(shots).filePath(composited ? "selector-composited.png" : "selector-plain.png"));

    // (The move handle sits at the centre.)
    EXPECT_TRUE(near(screen.pixelColor(area.topLeft() + QPoint(20, 20)), red)) << "the area itself is left clear";
    EXPECT_FALSE(near(screen.pixelColor(area.center()), red)) << "the move handle";
    const QColor outside = screen.pixelColor(QPoint(220, 430)); // on the helper, outside the area
    if (composited)
        EXPECT_TRUE(near(outside, QColor(165, 0, 0), 20)) << qPrintable(outside.name());
    else
        EXPECT_TRUE(near(outside, red)) << qPrintable(outside.name());

    // The frame runs along the area's edge in a colour of its own, neither the helper's nor its shade.
    bool framed = false;
    for (int x = area.left() - 4; x <= area.left() + 3; ++x) {
        const QColor c = screen.pixelColor(QPoint(x, area.center().y()));
        framed = framed || (!near(c, red, 40) && !near(c, QColor(165, 0, 0), 40) && c.green() > 100);
    }
    EXPECT_TRUE(framed);
}

INSTANTIATE_TEST_SUITE_P(, SelectorLookX11, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "Compositor" : "NoCompositor"; });

} // namespace
