#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVector>

// The selector's rectangle arithmetic, apart from the canvas and Qt's screens so any layout can be tried.
namespace Vorlix::TW::Service::AreaSelector::Impl {

enum class RectSide {
    None = 0,
    Center = 1,
    Left = 2,
    Right = 3,
    Top = 4,
    Bottom = 5,
    TopLeft = 6,
    TopRight = 7,
    BottomLeft = 8,
    BottomRight = 9
};

// A drawn or resized area is at least this much plus one pixel wide and high.
constexpr int kMinDragDistance = 15;
constexpr int kMinHighlightSide = 16;

bool LiesIn(QRegion const& region, QRect const& rect);

// The end point of a drawing, pushed at least the minimum distance from the start on each axis.
QPoint ApplyMinimumDrag(QPoint const& start, QPoint const& end);
QRect SpannedRect(QPoint const& a, QPoint const& b);

QPoint AnchorOf(QRect const& rect, RectSide side);

// The rectangle moved or resized by the side so its anchor follows d as far as the region allows; null when
// no step fits.
QRect FindBestRectangle(QRect const& rect, RectSide side, QPoint const& anchor, QPoint const& d, QRegion const& region);
// Tries d, then its horizontal and vertical parts, and keeps the one that carries the anchor furthest, so an
// area pushed against an edge slides along it.
QRect AdjustRectangle(QRect const& rect, RectSide side, QPoint const& anchor, QPoint const& d, QRegion const& region);

// Resized about its centre; an odd difference goes to the side that keeps the centre pixel steady.
QRect ResizeAboutCenter(QRect const& rect, QSize const& size);

// Moved into the region toward the best screen's centre, then the desktop's; else that screen's geometry.
QRect FitIntoDesktop(QRect const& rect, QRegion const& region, QVector<QRect> const& screens);

// Where the area goes after the screens changed: unchanged while inside the region, else centred on the
// primary screen, or 640 x 480 there when its size does not fit.
QRect RelocateAfterScreenChange(QRect const& rect, QRegion const& region, QRect const& primary);

// The highlight for a picked rectangle: its widest visible part, at least 16 x 16, fitted into the desktop.
QRect HighlightRect(QRect const& picked, QRegion const& region, QVector<QRect> const& screens);

// The move handle: a square of the handle's width at most, centred in the area.
QRect MoveHandleRect(QRect const& area, int handleWidth);

// The grab zone under p for an area with a frame of width b (extra = 1 on scaled screens); area normalized.
RectSide SideForPoint(QPoint const& p, QRect const& area, int b, int extra, int handleWidth);

// The outline of a frame of width w around the rectangle, its stroke lying just outside it.
QRect FrameOutline(QRect const& rect, int w, double scale);

// Top-left corner of an icon of the size centred in the rectangle.
QPoint IconTopLeft(QRect const& rect, QSize const& icon);

} // namespace Vorlix::TW::Service::AreaSelector::Impl
