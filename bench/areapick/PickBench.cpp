// One pick of the window under a point on a 1920x1080 private screen holding 50 windows of other processes
// (no window manager), against the root's tree and every child's geometry, all
// asked before the first reply is read: the floor any window walk pays. Targets: a pick under 2 ms and within 3x the bare walk. Counters:
//   windows   top-level windows the bare walk saw
//   found     1 when the pick found the expected window
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QX11Info>

#include <memory>
#include <vector>

#include <xcb/xcb.h>

#include <cstdlib>

#include <testsupport/X11Rig.h>
#include <testsupport/XServer.h>

#include "Service/AreaSelector/Selecting/PickingStrategy.h"

namespace {

constexpr int kWindows = 50;

struct Desk
{
    Klipwerk::Test::XServer server {QSize(1920, 1080)};
    std::unique_ptr<QApplication> application;
    std::vector<std::unique_ptr<Klipwerk::Test::HelperWindow>> helpers;
    QRect bottom; // the first window, lowest in the stack: the pick passes over all the others
    bool ready = false;

    Desk()
    {
        if (!server.isReady())
            return;
        static int argc = 3;
        static char name[] = "areapick_bench";
        static char platformOption[] = "-platform";
        static char platform[] = "xcb";
        static char* argv[] = {name, platformOption, platform, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
        // Cascaded so every window covers the bottom one's top-left corner except where noted.
        for (int i = 0; i < kWindows; ++i) {
            QRect const geometry(20 + i * 8, 20 + i * 6, 600, 400);
            helpers.push_back(std::make_unique<Klipwerk::Test::HelperWindow>(
                server.display(), Klipwerk::Test::HelperWindow::Options(geometry, QColor::fromHsv(i * 7, 200, 200))));
            if (!helpers.back()->isReady())
                return;
            if (i == 0)
                bottom = geometry;
        }
        ready = true;
    }
};

Desk& desk()
{
    static Desk instance;
    return instance;
}

void Pick(benchmark::State& state)
{
    if (!desk().ready) {
        state.SkipWithError("no private X server with helper windows");
        return;
    }
    Vorlix::TW::Service::AreaSelector::PickingStrategy strategy;
    QPoint const point = desk().bottom.topLeft() + QPoint(2, 2); // only the bottom window holds it
    QRect picked;
    for (auto _ : state) {
        picked = strategy.PickArea(point).rect;
        benchmark::DoNotOptimize(picked);
    }
    state.counters["found"] = picked == desk().bottom ? 1 : 0;
}

void BareWalk(benchmark::State& state)
{
    if (!desk().ready) {
        state.SkipWithError("no private X server with helper windows");
        return;
    }
    // The walk at its fastest: every geometry asked before the first reply is read, two round trips in all.
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    unsigned int seen = 0;
    std::vector<xcb_get_geometry_cookie_t> cookies;
    for (auto _ : state) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        cookies.clear();
        for (int i = 0; i < count; ++i)
            cookies.push_back(xcb_get_geometry(connection, children[i]));
        for (const auto cookie : cookies) {
            xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, cookie, nullptr);
            benchmark::DoNotOptimize(geometry);
            std::free(geometry);
        }
        std::free(tree);
        seen = static_cast<unsigned int>(count);
    }
    state.counters["windows"] = seen;
}

} // namespace

BENCHMARK(Pick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareWalk)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
