#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

// Where the magnet puts the panel, as plain arithmetic over screen rectangles (in QGuiApplication::screens()
// order, Qt's inclusive coordinates), so that any screen layout can be tried.
namespace Vorlix::TW::Module::Capturing::Detail {

constexpr int MAGNET_MARGIN = 7;

// The screen the rules clamp against: the first holding the frame's top-left corner, else the first holding the
// whole area, else the primary one. -1 when there are no screens.
int ReferenceScreen(QVector<QRect> const& screens, int primary, QPoint frameTopLeft, QRect const& area);

// Top-left of a box of the panel's size beside the area: below, right, left, above, else inside its lower right
// corner. Empty only when no rule finds a place; (0, 0) is a place like any other.
std::optional<QPoint> LocatePanel(QVector<QRect> const& screens, int referenceScreen, QSize const& panel,
    QRect const& area, int margin = MAGNET_MARGIN);

// Where to move the window: the located box (sized like the extended frame) with the window frame centred in it.
// (0, 0) when no place is found.
QPoint PanelTarget(QVector<QRect> const& screens, int primary, QRect const& extendedFrame, QRect const& frame,
    QRect const& area);

} // namespace Vorlix::TW::Module::Capturing::Detail
