#include "TestUsers.h"
#include "X11Shim.h"

#include <testsupport/X11Rig.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

using namespace DesktopCanvasTest;
using Klipwerk::Test::Compositor;
using Klipwerk::Test::HelperWindow;

namespace {

#define KW_NEED_X11()                                                                                                  \
    do {                                                                                                               \
        if (QGuiApplication::platformName() != "xcb")                                                                  \
            GTEST_SKIP() << "needs the application on an X server";                                                    \
    } while (0)

// Another client of the X server: it owns a window under the canvas, reads shapes and clicks through XTEST.
class OtherClient
{
public:
    OtherClient()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Hears the button presses on a window of another process.
    void watch(unsigned long window)
    {
        m_window = static_cast<Window>(window);
        XSelectInput(m_display, m_window, ButtonPressMask);
        XSync(m_display, False);
    }

    // Presses and releases the left button where the pointer is.
    void click(QPoint position)
    {
        XTestFakeMotionEvent(m_display, -1, position.x(), position.y(), CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

    void movePointer(QPoint position)
    {
        XTestFakeMotionEvent(m_display, -1, position.x(), position.y(), CurrentTime);
        XSync(m_display, False);
    }

    // Button presses that reached the window since the last call.
    int takeClicks()
    {
        XSync(m_display, False);
        int clicks = 0;
        XEvent event;
        while (XCheckWindowEvent(m_display, m_window, ButtonPressMask, &event))
            ++clicks;
        return clicks;
    }

    QRegion shape(WId window, int kind)
    {
        int count = 0;
        int ordering = 0;
        XRectangle* rects = XShapeGetRectangles(m_display, static_cast<Window>(window), kind, &count, &ordering);
        QRegion region;
        for (int i = 0; i < count; ++i)
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        if (rects)
            XFree(rects);
        return region;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

QString DisplayName()
{
    return QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

class CanvasX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KW_NEED_X11();
        ASSERT_TRUE(other.isOpen());
        canvas = std::make_shared<Canvas>(nullptr);
        user = std::make_shared<FillUser>(canvas);
    }

    OtherClient other;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<FillUser> user;
};

} // namespace

TEST_F(CanvasX11, ClicksPassWhereThePixelUnderTheCursorIsNearlyTransparent)
{
    HelperWindow helper(DisplayName(), {QRect(100, 100, 200, 150), Qt::green});
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
    other.watch(helper.window());
    const QPoint inside(150, 150);
    other.movePointer(inside);
    user->colour = QColor(0, 0, 0, 90);
    user->SetTransparentForMouseEvents(true);
    user->Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CanvasWindow(*canvas)));
    const WId window = canvas->GetWinId().front();

    EXPECT_TRUE(QTest::qWaitFor([&] { return other.shape(window, ShapeInput).isEmpty(); }, 2000));
    other.click(inside);
    QTest::qWait(100);
    EXPECT_EQ(other.takeClicks(), 1);
    EXPECT_TRUE(user->presses.empty());

    user->colour = QColor(0, 0, 0, 91);
    canvas->Update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.shape(window, ShapeInput).contains(inside); }, 2000));
    other.click(inside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !user->presses.empty(); }, 2000));
    EXPECT_EQ(other.takeClicks(), 0);
}

TEST_F(CanvasX11, AVisibleChildNeverPassesClicks)
{
    HelperWindow helper(DisplayName(), {QRect(100, 100, 200, 150), Qt::green});
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
    other.watch(helper.window());
    auto* child = new QLabel("child");
    child->setAutoFillBackground(true);
    child->setGeometry(120, 120, 80, 40);
    user->AttachWidget(child);
    user->colour = QColor(0, 0, 0, 0);
    user->SetTransparentForMouseEvents(true);
    user->Activate();
    child->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CanvasWindow(*canvas)));
    const WId window = canvas->GetWinId().front();
    const QPoint onChild(130, 130);
    other.movePointer(QPoint(250, 200));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.shape(window, ShapeInput).isEmpty(); }, 2000));
    other.movePointer(onChild);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.shape(window, ShapeInput).contains(onChild); }, 2000));
    QTest::qWait(300);
    EXPECT_TRUE(other.shape(window, ShapeInput).contains(onChild));
    other.click(onChild);
    QTest::qWait(100);
    EXPECT_EQ(other.takeClicks(), 0);
}

TEST_F(CanvasX11, WithoutACompositorTheWindowShowsOnlyWhatWasPainted)
{
    EXPECT_FALSE(canvas->HasCompositor());
    user->square = QRect(40, 30, 50, 20);
    user->squareColour = Qt::red;
    user->Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CanvasWindow(*canvas)));
    const WId window = canvas->GetWinId().front();
    const double scale = CanvasWindow(*canvas)->devicePixelRatioF();
    const QRect device(QPoint(40, 30) * scale, QSize(50, 20) * scale);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.shape(window, ShapeBounding) == QRegion(device); }, 2000));

    user->square = QRect();
    user->colour = QColor(0, 0, 0, 255);
    canvas->Update();
    EXPECT_EQ(other.shape(window, ShapeBounding), QRegion(CanvasWindow(*canvas)->rect()));
}

TEST_F(CanvasX11, AWindowThatIsGoneIsReportedNotFatal)
{
    using namespace Vorlix::TW::Service::DesktopCanvas::Detail;
    const WId bogus = 0x3fffffe;
    EXPECT_FALSE(X11::SetInputPassThrough(bogus, true));
    const QVector<QRect> rects{QRect(0, 0, 5, 5)};
    EXPECT_FALSE(X11::SetBoundingShape(bogus, &rects));
    // The connection still works.
    EXPECT_TRUE(X11::SetInputPassThrough(canvas->GetWinId().front(), false));
}

TEST_F(CanvasX11, WithACompositorTheWindowKeepsItsWholeShape)
{
    Compositor compositor(DisplayName());
    KW_START_COMPOSITOR(compositor);
    EXPECT_TRUE(canvas->HasCompositor());
    user->square = QRect(40, 30, 50, 20);
    user->squareColour = Qt::red;
    user->Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CanvasWindow(*canvas)));
    const double scale = CanvasWindow(*canvas)->devicePixelRatioF();
    EXPECT_EQ(other.shape(canvas->GetWinId().front(), ShapeBounding),
        QRegion(QRect(QPoint(), CanvasWindow(*canvas)->size() * scale)));
}
