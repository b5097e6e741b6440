// A 21x21 square of a 1280x800 private screen under six windows of another process, one of them ours:
//   BM_ScreenshotTaker  the screenshot taker (our window left out, the rest composed bottom to top)
//   BM_XGetImage        a bare XGetImage of the root for the same square (our window included)
//   BM_ListWindows      the window list the taker walks, alone
// Both run on Qt's own X connection, after one warm-up grab each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

#include <testsupport/X11Rig.h>
#include <testsupport/XServer.h>

#include <libTWUtilCommon/WindowList.h>

#include "ScreenshotTaker/ScreenshotTaker.h"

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
