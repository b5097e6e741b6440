#include "testsupport/Display.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace Klipwerk::Test {

bool hasDisplay()
{
    static const bool result = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        XCloseDisplay(display);
        return true;
    }();
    return result;
}

} // namespace Klipwerk::Test
