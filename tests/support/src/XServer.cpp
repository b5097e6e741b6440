#include "testsupport/XServer.h"

#include "testsupport/ProgramSession.h"

// Last: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace Klipwerk::Test {

class XServer::Impl
{
public:
    std::unique_ptr<ProgramSession> session;
    QByteArray previousDisplay;
    bool hadDisplay = false;
    Display* display = nullptr;
    QString error;
};

XServer::XServer(QSize screen, Root root)
    : d(std::make_unique<Impl>())
{
    QStringList arguments;
    if (root == Root::Black)
        arguments << QStringLiteral("-br");
    d->session = std::make_unique<ProgramSession>(screen, arguments);
    if (!d->session->isReady()) {
        d->error = d->session->error();
        return;
    }
    d->hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    d->previousDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", d->session->display().toLocal8Bit());
    d->display = XOpenDisplay(nullptr);
    if (!d->display)
        d->error = QStringLiteral("cannot open ") + d->session->display();
}

XServer::~XServer()
{
    if (d->display)
        XCloseDisplay(d->display);
    if (d->session && d->session->isReady()) {
        if (d->hadDisplay)
            qputenv("DISPLAY", d->previousDisplay);
        else
            qunsetenv("DISPLAY");
    }
}

bool XServer::isReady() const
{
    return d->display != nullptr;
}

QString XServer::error() const
{
    return d->error;
}

QString XServer::display() const
{
    return d->session ? d->session->display() : QString();
}

unsigned long XServer::showWindow(const QRect& geometry, const QColor& colour)
{
    Display* display = d->display;
    const int screen = DefaultScreen(display);
    XColor xcolour;
    xcolour.red = static_cast<unsigned short>(colour.red() * 257);
    xcolour.green = static_cast<unsigned short>(colour.green() * 257);
    xcolour.blue = static_cast<unsigned short>(colour.blue() * 257);
    xcolour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, screen), &xcolour);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = xcolour.pixel;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), geometry.x(), geometry.y(),
        static_cast<unsigned>(geometry.width()), static_cast<unsigned>(geometry.height()), 0, CopyFromParent,
        InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    // The background shows once the window has been exposed.
    XEvent event;
    do {
        XWindowEvent(display, window, ExposureMask, &event);
    } while (event.type != Expose);
    XClearWindow(display, window);
    XSync(display, False);
    return window;
}

void XServer::moveMouse(QPoint position)
{
    XTestFakeMotionEvent(d->display, DefaultScreen(d->display), position.x(), position.y(), CurrentTime);
    XSync(d->display, False);
}

void XServer::button(unsigned button, bool press)
{
    XTestFakeButtonEvent(d->display, button, press ? True : False, CurrentTime);
    XSync(d->display, False);
}

void XServer::key(const QString& keysym, bool press)
{
    const KeySym symbol = XStringToKeysym(keysym.toLatin1().constData());
    const KeyCode code = XKeysymToKeycode(d->display, symbol);
    XTestFakeKeyEvent(d->display, code, press ? True : False, CurrentTime);
    XSync(d->display, False);
}

} // namespace Klipwerk::Test
