#include "Service/AreaSelector/Impl/Placement.h"

#include "Service/AreaSelector/AnchorPositionongStrategy.h"

#include "Service/DesktopCanvas/Canvas.h"

#include <libTWUtilCommon/WindowGeometry.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Vorlix::TW::Service::AreaSelector::Impl {

DesktopLayout DesktopLayoutOf(DesktopCanvas::Canvas const* canvas)
{
    DesktopLayout layout;
    auto const screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        layout.screens.push_back({screens[i]->geometry(), screens[i]->availableGeometry()});
        layout.region += screens[i]->geometry();
        if (screens[i] == QGuiApplication::primaryScreen())
            layout.primary = i;
    }
    layout.menuBarHeight = Vorlix::Tarnwell::GetMenuBarHeight();
    // Without a canvas, global coordinates are kept.
    if (canvas) {
        layout.region = canvas->GetDesktopRegion();
        layout.mapFromGlobal = [canvas](QPoint const& global) { return canvas->MapFromGlobal(global); };
    }
    return layout;
}

namespace {

int ScreenContaining(DesktopLayout const& layout, QPoint const& point)
{
    for (int i = 0; i < layout.screens.size(); ++i) {
        // One pixel more to the right and below, so a probe just past the last column still finds its screen.
        if (layout.screens[i].geometry.adjusted(0, 0, 1, 1).contains(point))
            return i;
    }
    return -1;
}

QPoint Mapped(DesktopLayout const& layout, QPoint const& global)
{
    return layout.mapFromGlobal ? layout.mapFromGlobal(global) : global;
}

} // namespace

QPoint FindPlaceForRect(QSize size, int flags, QRect const& area, DesktopLayout const& layout)
{
    using P = AnchorPositionongStrategy;
    if (area.isNull())
        return QPoint(0, 0);

    int const w = size.width();
    int const h = size.height();
    bool const below = flags & P::Bottom;
    bool const keepOnScreen = flags & P::KeepOnScreen;

    int x = (flags & P::Right) ? area.right() + 3 - (w - 1) : area.left() - 3;
    int y = below ? area.bottom() + 3 : area.top() - 3 - h;

    QPoint const p1(x, below ? area.bottom() : area.top());
    QPoint const p2 = p1 + QPoint(w, 0);
    int const s1 = ScreenContaining(layout, p1);
    int const s2 = ScreenContaining(layout, p2);
    if (s1 < 0 && s2 < 0)
        return Mapped(layout, QPoint(x, y));
    int screen = s1 < 0 ? s2 : s2 < 0 ? s1 : 0;
    if (s1 >= 0 && s2 >= 0)
        screen = layout.screens[s1].geometry.top() > layout.screens[s2].geometry.top() ? s1 : s2;
    QRect const g = layout.screens[screen].geometry;

    if (!below) {
        if (y <= g.top())
            y = keepOnScreen ? g.top() + 1 : area.top();
        QRect const primary = layout.screens.value(layout.primary).geometry;
        if (Vorlix::Tarnwell::DoesRectIntersectMenuBar(QRect(x, y, w, h), primary, layout.menuBarHeight)) {
            int const m = g.top() + layout.menuBarHeight;
            y = keepOnScreen ? m + 1 : std::max(area.top(), m);
        }
    } else {
        QRect const v = layout.screens[screen].available;
        if (y + h >= v.bottom())
            y = keepOnScreen ? v.bottom() - h - 1 : area.bottom();
        if (y + h >= g.bottom())
            y = keepOnScreen ? g.bottom() - 1 - h : area.bottom();
    }

    QRect const strip(QPoint(x + 2, y), QPoint(x + w - 3, y + h - 1));
    if (layout.region.intersected(strip) != QRegion(strip))
        x = std::min(std::max(x, g.left() - 3), g.right() + 3 - w);

    return Mapped(layout, QPoint(x, y));
}

} // namespace Vorlix::TW::Service::AreaSelector::Impl
