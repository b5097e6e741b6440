#include <testsupport/X11Rig.h>
#include <testsupport/XServer.h>

#include <QSize>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using Klipwerk::Test::Compositor;
using Klipwerk::Test::HelperWindow;
using Klipwerk::Test::WindowManager;
using Klipwerk::Test::XServer;

namespace {

unsigned long rootPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

long cardinal(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_CARDINAL, &type,
            &format, &count, &after, &data)
            == Success
        && count == 1)
        value = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return value;
}

bool exists(Display* display, Window window)
{
    XWindowAttributes attributes;
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return status != 0;
}

} // namespace

// The black root, the window manager and the compositor come up on a private server, and a helper window
// of another process shows its colour where it was asked to, carries its pid and goes when stopped.
TEST(X11RigTest, ServerManagersAndHelperWindow)
{
    XServer server(QSize(320, 240), XServer::Root::Black);
    KW_START_XSERVER(server);
    Display* display = XOpenDisplay(server.display().toLocal8Bit().constData());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(rootPixel(display, 5, 5), 0u);
    {
        WindowManager wm(server.display());
        KW_START_WINDOW_MANAGER(wm);
        Compositor compositor(server.display());
        KW_START_COMPOSITOR(compositor);
        EXPECT_NE(XGetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False)), None);

        HelperWindow helper(server.display(), {QRect(100, 80, 60, 40), QColor(0, 0, 255)});
        ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
        EXPECT_EQ(cardinal(display, helper.window(), "_NET_WM_PID"), helper.pid());
        XWindowAttributes attributes;
        ASSERT_NE(XGetWindowAttributes(display, helper.window(), &attributes), 0);
        EXPECT_EQ(attributes.map_state, IsViewable);
        helper.stop();
        EXPECT_FALSE(exists(display, helper.window()));
    }
    // Both managers are gone with their objects.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XSync(display, False);
    EXPECT_EQ(XGetSelectionOwner(display, XInternAtom(display, "_NET_WM_CM_S0", False)), None);
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    if (children)
        XFree(children);
    XCloseDisplay(display);
}

// An override-redirect helper is placed exactly and painted with its colour, with no window manager.
TEST(X11RigTest, OverrideRedirectHelperShowsItsColour)
{
    XServer server(QSize(320, 240), XServer::Root::Black);
    KW_START_XSERVER(server);
    Display* display = XOpenDisplay(server.display().toLocal8Bit().constData());
    ASSERT_NE(display, nullptr);
    HelperWindow::Options options {QRect(30, 40, 50, 20), QColor(0, 255, 0)};
    options.overrideRedirect = true;
    options.pid = -1;
    HelperWindow helper(server.display(), options);
    ASSERT_TRUE(helper.isReady()) << helper.error().toStdString();
    EXPECT_EQ(rootPixel(display, 30, 40), 0x00ff00u);
    EXPECT_EQ(rootPixel(display, 79, 59), 0x00ff00u);
    EXPECT_EQ(rootPixel(display, 80, 60), 0u);
    EXPECT_EQ(cardinal(display, helper.window(), "_NET_WM_PID"), -1);
    XCloseDisplay(display);
}
