#include "ScreenSaverShim.h"

#include <QGuiApplication>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace Vorlix::App::Detail {

bool SuspendScreenSaver(bool suspend)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::isPlatformX11())
        return false;
    Display* display = QX11Info::display();
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    // A server without the extension would answer the request with an error that ends the program.
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
    return true;
}

} // namespace Vorlix::App::Detail
