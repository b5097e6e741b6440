#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>

#include <functional>

namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Service::AreaSelector::Impl {

// What placement needs to know of the desktop, so the arithmetic runs on any screen layout.
struct DesktopLayout
{
    struct Screen
    {
        QRect geometry;
        QRect available;
    };
    QVector<Screen> screens; // in the order of the application's screens
    int primary = 0;
    QRegion region; // union of the screen geometries
    int menuBarHeight = 0; // strip at the top of the primary screen
    std::function<QPoint(QPoint const&)> mapFromGlobal; // into canvas coordinates; empty: unchanged
};

// The layout the canvas covers.
DesktopLayout DesktopLayoutOf(DesktopCanvas::Canvas const* canvas);

// Top-left corner, in canvas coordinates, for a widget of the size next to the area. The flags are those of
// AnchorPositionongStrategy without FillBackground and ForwardContext.
QPoint FindPlaceForRect(QSize size, int flags, QRect const& area, DesktopLayout const& layout);

} // namespace Vorlix::TW::Service::AreaSelector::Impl
