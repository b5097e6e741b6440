// A 21x21 square of a 1280x800 private screen under six windows of another process and one of ours, grabbed
// as the magnifier grabs it (our window left out, the rest composed bottom to top), in rounds that end with the
// taker's ratio to its floor:
//   BM_ScreenshotTaker  the screenshot taker
//   BM_PlainCompose     its floor: the same picture in its plainest form: the root's children with each one's
//                       attributes, geometry and process asked in one round trip, every viewable window of
//                       another process that meets the square composed over black from the contents the
//                       server keeps for it, bottom to top, and the result read back
//   BM_XGetImage        a bare XGetImage of the root for the same square: our window included, so not the same
//                       picture; what reading pixels alone costs
//   BM_ListWindows      the window list the taker walks, alone
// All run on Qt's own X connection, after one warm-up grab of the taker.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include <testsupport/X11Rig.h>
#include <testsupport/XServer.h>

#include <libTWUtilCommon/WindowList.h>

#include "ScreenshotTaker/ScreenshotTaker.h"

#include "Rounds.h"

// Last: the X headers define macros that clash with Qt names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrender.h>
#include <xcb/xcb.h>

namespace {

const QRect Square(300, 200, 21, 21);

void BM_ScreenshotTaker(benchmark::State& state)
{
    const Vorlix::Tarnwell::ScreenshotTaker taker;
    if (taker.TakeScreenshot(Square).isNull()) {
        state.SkipWithError("no screenshot on this display");
        return;
    }
    for (auto _ : state) {
        QImage image = taker.TakeScreenshot(Square);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ScreenshotTaker)->Unit(benchmark::kMicrosecond);

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* value, xcb_generic_error_t* error)
{
    std::free(error);
    return Reply<T>(value, &std::free);
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Visual* visualOf(Display* display, VisualID id)
{
    Screen* screen = DefaultScreenOfDisplay(display);
    for (int d = 0; d < screen->ndepths; ++d) {
        for (int v = 0; v < screen->depths[d].nvisuals; ++v) {
            if (screen->depths[d].visuals[v].visualid == id)
                return &screen->depths[d].visuals[v];
        }
    }
    return nullptr;
}

xcb_atom_t pidAtom(xcb_connection_t* connection)
{
    const char name[] = "_NET_WM_PID";
    auto atom = reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), nullptr);
    return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The square without this process's windows; null when the server cannot compose.
QImage plainGrab(Display* display, xcb_connection_t* connection, xcb_atom_t pid, const QRect& area)
{
    const Window root = DefaultRootWindow(display);
    xcb_generic_error_t* error = nullptr;
    auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), &error), error);
    XRenderPictFormat* rgb24 = XRenderFindStandardFormat(display, PictStandardRGB24);
    if (!tree || !rgb24)
        return QImage();
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_property_cookie_t> pids;
    for (int i = 0; i < count; ++i) {
        attributes.push_back(xcb_get_window_attributes(connection, children[i]));
        geometries.push_back(xcb_get_geometry(connection, children[i]));
        pids.push_back(xcb_get_property(connection, 0, children[i], pid, XCB_ATOM_CARDINAL, 0, 1));
    }
    // A window gone meanwhile only leaves its part out; its errors are read with the image below.
    auto* const previous = XSetErrorHandler(ignoreErrors);
    const auto width = static_cast<unsigned>(area.width());
    const auto height = static_cast<unsigned>(area.height());
    const Pixmap canvas = XCreatePixmap(display, root, width, height, 24);
    const Picture target = XRenderCreatePicture(display, canvas, rgb24, 0, nullptr);
    const XRenderColor black {0, 0, 0, 0xffff};
    XRenderFillRectangle(display, PictOpSrc, target, &black, 0, 0, width, height);
    const auto self = static_cast<uint32_t>(getpid());
    // The tree lists the children bottom to top.
    for (int i = 0; i < count; ++i) {
        auto attribute = reply(xcb_get_window_attributes_reply(connection, attributes[i], &error), error);
        auto geometry = reply(xcb_get_geometry_reply(connection, geometries[i], &error), error);
        auto owner = reply(xcb_get_property_reply(connection, pids[i], &error), error);
        if (!attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (owner && xcb_get_property_value_length(owner.get()) == 4
            && *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) == self)
            continue;
        const QRect outer(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
            geometry->height + 2 * geometry->border_width);
        Visual* visual = outer.intersects(area) ? visualOf(display, attribute->visual) : nullptr;
        XRenderPictFormat* format = visual ? XRenderFindVisualFormat(display, visual) : nullptr;
        if (!format)
            continue;
        const Pixmap contents = XCompositeNameWindowPixmap(display, children[i]);
        XRenderPictureAttributes pa;
        pa.subwindow_mode = IncludeInferiors;
        const Picture source = XRenderCreatePicture(display, contents, format, CPSubwindowMode, &pa);
        XRenderComposite(display, PictOpOver, source, None, target, area.x() - outer.x(), area.y() - outer.y(), 0, 0, 0,
            0, width, height);
        XRenderFreePicture(display, source);
        XFreePixmap(display, contents);
    }
    XImage* image = XGetImage(display, canvas, 0, 0, width, height, AllPlanes, ZPixmap);
    QImage result;
    if (image && image->bits_per_pixel == 32) {
        result = QImage(area.width(), area.height(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(result.scanLine(y), image->data + y * image->bytes_per_line, width * 4);
    }
    if (image)
        XDestroyImage(image);
    XRenderFreePicture(display, target);
    XFreePixmap(display, canvas);
    XSetErrorHandler(previous);
    return result;
}

bool samePicture(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y)))
                != qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y))))
                return false;
        }
    }
    return true;
}

void BM_PlainCompose(benchmark::State& state)
{
    Display* display = QX11Info::display();
    xcb_connection_t* connection = QX11Info::connection();
    // The contents of covered windows exist only while the root's children are redirected; the taker asks for
    // the same automatic redirection, which any number of clients may hold.
    int event = 0, error = 0;
    if (!XCompositeQueryExtension(display, &event, &error) || !XRenderQueryExtension(display, &event, &error)) {
        state.SkipWithError("the server cannot compose");
        return;
    }
    XCompositeRedirectSubwindows(display, DefaultRootWindow(display), CompositeRedirectAutomatic);
    const xcb_atom_t pid = pidAtom(connection);
    if (!samePicture(
            plainGrab(display, connection, pid, Square), Vorlix::Tarnwell::ScreenshotTaker().TakeScreenshot(Square))) {
        state.SkipWithError("the plain grab does not give the taker's picture");
        return;
    }
    for (auto _ : state) {
        QImage image = plainGrab(display, connection, pid, Square);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainCompose)->Unit(benchmark::kMicrosecond);

void BM_XGetImage(benchmark::State& state)
{
    Display* display = QX11Info::display();
    const Window root = DefaultRootWindow(display);
    for (auto _ : state) {
        XImage* image = XGetImage(display, root, Square.x(), Square.y(), unsigned(Square.width()),
            unsigned(Square.height()), AllPlanes, ZPixmap);
        benchmark::DoNotOptimize(image);
        if (image)
            XDestroyImage(image);
    }
}
BENCHMARK(BM_XGetImage)->Unit(benchmark::kMicrosecond);

// The window list alone: the part of a grab spent before composing.
void BM_ListWindows(benchmark::State& state)
{
    for (auto _ : state) {
        auto windows = Vorlix::Util::ListWindowsTopFirst();
        benchmark::DoNotOptimize(windows.data());
    }
}
BENCHMARK(BM_ListWindows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    Klipwerk::Test::XServer server(QSize(1280, 800));
    if (!server.isReady()) {
        fprintf(stderr, "shots_bench: no private X server: %s\n", qPrintable(server.error()));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);

    std::vector<std::unique_ptr<Klipwerk::Test::HelperWindow>> helpers;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i) {
        Klipwerk::Test::HelperWindow::Options options(QRect(200 + 20 * i, 120 + 15 * i, 300, 200), colours[i]);
        options.overrideRedirect = true;
        helpers.push_back(std::make_unique<Klipwerk::Test::HelperWindow>(server.display(), options));
    }
    QWidget own;
    own.setGeometry(290, 190, 20, 20);
    own.setAutoFillBackground(true);
    own.show();
    app.processEvents();
    Vorlix::Tarnwell::ScreenshotTaker().TakeScreenshot(Square);

    return BenchSupport::runRounds(argc, argv, {{"BM_ScreenshotTaker", "BM_PlainCompose"}}, {});
}
