#include "libTWUtilCommon/Cursor.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace Vorlix::Util {

class CursorReader::Impl
{
public:
    Impl()
    {
        display = XOpenDisplay(nullptr);
        int eventBase = 0, errorBase = 0;
        fixes = display && XFixesQueryExtension(display, &eventBase, &errorBase);
    }
    ~Impl()
    {
        if (display)
            XCloseDisplay(display);
    }

    Display* display = nullptr;
    bool fixes = false;
};

CursorReader::CursorReader()
    : d(std::make_unique<Impl>())
{ }

CursorReader::~CursorReader() = default;

QPoint CursorReader::Position()
{
    if (!d->display)
        return {};
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d->display, DefaultRootWindow(d->display), &rootReturn, &child, &rootX, &rootY, &winX, &winY,
            &mask))
        return {};
    return {rootX, rootY};
}

bool CursorReader::Image(CursorImage& image)
{
    if (!d->fixes)
        return false;
    XFixesCursorImage* cursor = XFixesGetCursorImage(d->display);
    if (!cursor)
        return false;
    image.width = cursor->width;
    image.height = cursor->height;
    image.hotSpot = QPoint(cursor->xhot, cursor->yhot);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // Premultiplied ARGB, one pixel per unsigned long (8 bytes on 64-bit machines).
    for (std::size_t i = 0; i < static_cast<std::size_t>(image.width) * image.height; ++i) {
        const auto argb = static_cast<std::uint32_t>(cursor->pixels[i]);
        const unsigned a = argb >> 24;
        unsigned r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        if (a != 0 && a != 255) {
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        std::uint8_t* out = image.pixels.data() + 4 * i;
        out[0] = static_cast<std::uint8_t>(b);
        out[1] = static_cast<std::uint8_t>(g);
        out[2] = static_cast<std::uint8_t>(r);
        out[3] = static_cast<std::uint8_t>(a);
    }
    XFree(cursor);
    return true;
}

} // namespace Vorlix::Util

namespace Vorlix::Tarnwell {

// A connection per call: a kept one would outlive the X server in a process that sees it go.
QPoint CursorPosition()
{
    Util::CursorReader reader;
    return reader.Position();
}

} // namespace Vorlix::Tarnwell
