#include "ScreenshotTaker/ScreenshotTaker.h"

#include <libTWUtilCommon/ScreenGrabber.h>
#include <libTWUtilCommon/WindowList.h>

#include <QGuiApplication>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

// Last: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#include <xcb/xcb.h>

namespace Vorlix::Tarnwell {

namespace {

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Request errors (a window gone while it is composed) must not reach Xlib's default handler, which ends
// the process; they leave that window out.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display)
        : m_display(display)
        , m_previous(XSetErrorHandler(ignoreErrors))
    {
    }
    ~ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
};

bool hasCompositor(Display* display)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.constData(), False)) != None;
}

// Without a compositing manager the windows' contents exist only on screen; an automatic redirect keeps
// a copy of each while the screen still shows them as before. It lasts as long as Qt's connection.
bool ensureRedirected(Display* display)
{
    static bool redirected = false;
    if (redirected || hasCompositor(display))
        return true;
    int event = 0, error = 0;
    if (!XCompositeQueryExtension(display, &event, &error))
        return false;
    int major = 0, minor = 2;
    XCompositeQueryVersion(display, &major, &minor);
    if (major == 0 && minor < 2) // NameWindowPixmap needs 0.2
        return false;
    ErrorTrap trap(display);
    XCompositeRedirectSubwindows(display, DefaultRootWindow(display), CompositeRedirectAutomatic);
    redirected = true;
    return true;
}

// The screen's visual of an id; Xlib keeps them client side.
Visual* visualOf(Display* display, VisualID id)
{
    Screen* screen = DefaultScreenOfDisplay(display);
    for (int d = 0; d < screen->ndepths; ++d) {
        const Depth& depth = screen->depths[d];
        for (int v = 0; v < depth.nvisuals; ++v) {
            if (depth.visuals[v].visualid == id)
                return &depth.visuals[v];
        }
    }
    return nullptr;
}

void forceOpaque(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
}

// The kept windows composed bottom to top over black; null when the server cannot compose.
QImage compose(Display* display, const QRect& area, const std::vector<Util::WindowInfo>& topFirst)
{
    int event = 0, error = 0;
    if (!XRenderQueryExtension(display, &event, &error) || !ensureRedirected(display))
        return QImage();
    const Window root = DefaultRootWindow(display);
    XRenderPictFormat* rgb24 = XRenderFindStandardFormat(display, PictStandardRGB24);
    if (!rgb24)
        return QImage();
    const auto width = static_cast<unsigned>(area.width());
    const auto height = static_cast<unsigned>(area.height());
    QImage result;
    {
        ErrorTrap trap(display);
        const Pixmap canvas = XCreatePixmap(display, root, width, height, 24);
        const Picture target = XRenderCreatePicture(display, canvas, rgb24, 0, nullptr);
        const XRenderColor black {0, 0, 0, 0xffff};
        XRenderFillRectangle(display, PictOpSrc, target, &black, 0, 0, width, height);
        // Every frame's attributes and geometry asked at once: one round trip, not two per window.
        xcb_connection_t* connection = QX11Info::connection();
        std::vector<Window> frames;
        std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
        std::vector<xcb_get_geometry_cookie_t> geometryCookies;
        for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
            frames.push_back(it->frame);
            attributeCookies.push_back(xcb_get_window_attributes(connection, static_cast<xcb_window_t>(it->frame)));
            geometryCookies.push_back(xcb_get_geometry(connection, static_cast<xcb_window_t>(it->frame)));
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            const Window frame = frames[i];
            xcb_generic_error_t* error = nullptr;
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(connection, attributeCookies[i], &error), &std::free);
            std::free(error);
            error = nullptr;
            std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
                xcb_get_geometry_reply(connection, geometryCookies[i], &error), &std::free);
            std::free(error);
            // Gone, or unmapped since it was listed.
            if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            const QRect outer(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                geometry->height + 2 * geometry->border_width);
            if (!outer.intersects(area))
                continue;
            Visual* visual = visualOf(display, attributes->visual);
            if (!visual)
                continue;
            XRenderPictFormat* format = XRenderFindVisualFormat(display, visual);
            if (!format)
                continue;
            const Pixmap contents = XCompositeNameWindowPixmap(display, frame);
            XRenderPictureAttributes pa;
            pa.subwindow_mode = IncludeInferiors;
            const Picture source = XRenderCreatePicture(display, contents, format, CPSubwindowMode, &pa);
            // The window's pixels outside its pixmap are transparent, so Over leaves the rest as it is.
            XRenderComposite(display, PictOpOver, source, None, target, area.x() - outer.x(), area.y() - outer.y(),
                0, 0, 0, 0, width, height);
            XRenderFreePicture(display, source);
            XFreePixmap(display, contents);
        }
        // XGetImage waits for the server, so the composites before it are done.
        XImage* image = XGetImage(display, canvas, 0, 0, width, height, AllPlanes, ZPixmap);
        if (image && image->bits_per_pixel == 32) {
            result = QImage(area.width(), area.height(), QImage::Format_ARGB32);
            for (int y = 0; y < area.height(); ++y)
                std::memcpy(result.scanLine(y), image->data + y * image->bytes_per_line, width * 4);
        }
        if (image)
            XDestroyImage(image);
        XRenderFreePicture(display, target);
        XFreePixmap(display, canvas);
    }
    return result;
}

// The landed grab of the root, own windows included.
QImage grabRoot(const QRect& area)
{
    Util::ScreenGrabber grabber;
    const RefPtr<Proc::IDataVideo> frame = grabber.Grab(area);
    if (!frame)
        return QImage();
    QImage result(area.width(), area.height(), QImage::Format_ARGB32);
    const std::uint8_t* data = frame->GetPlaneData(0);
    const int stride = frame->GetLineSize(0);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(result.scanLine(y), data + y * stride, static_cast<size_t>(area.width()) * 4);
    return result;
}

} // namespace

QImage ScreenshotTaker::TakeScreenshot(const QRect& rect) const
{
    if (rect.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb") || !QX11Info::display())
        return QImage();
    Display* display = QX11Info::display();
    const qreal ratio = qApp->devicePixelRatio();
    const QRect area(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
        qRound(rect.height() * ratio));

    std::vector<Util::WindowInfo> kept;
    const qint64 self = getpid();
    for (Util::WindowInfo& window : Util::ListWindowsTopFirst()) {
        if (window.pid == self || window.name == QLatin1String("Cursor"))
            continue;
        kept.push_back(std::move(window));
    }
    QImage image = compose(display, area, kept);
    if (image.isNull())
        image = grabRoot(area);
    if (image.isNull())
        return image;
    forceOpaque(image);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace Vorlix::Tarnwell
