#include "Service/AreaSelector/Impl/Placement.h"
#include "Service/AreaSelector/AnchorPositionongStrategy.h"

#include <gtest/gtest.h>

namespace {

using Vorlix::TW::Service::AreaSelector::AnchorPositionongStrategy;
using Vorlix::TW::Service::AreaSelector::Impl::DesktopLayout;
using Vorlix::TW::Service::AreaSelector::Impl::FindPlaceForRect;

enum {
    L = AnchorPositionongStrategy::Left,
    R = AnchorPositionongStrategy::Right,
    T = AnchorPositionongStrategy::Top,
    B = AnchorPositionongStrategy::Bottom,
    K = AnchorPositionongStrategy::KeepOnScreen,
};

DesktopLayout Layout(QVector<DesktopLayout::Screen> screens, int menuBarHeight = 0)
{
    DesktopLayout layout;
    layout.screens = screens;
    for (auto const& screen : screens)
        layout.region += screen.geometry;
    layout.menuBarHeight = menuBarHeight;
    return layout;
}

// A 1440 x 900 primary with a 25 px menu bar at its top.
DesktopLayout Single()
{
    return Layout({{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)}}, 25);
}

// Two screens side by side with equal tops; the right one is shorter.
DesktopLayout EqualTops()
{
    return Layout(
        {{QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 800)}, {QRect(1000, 0, 1000, 600), QRect(1000, 0, 1000, 600)}});
}

// The same with the right screen 100 px lower: its top is the lower one.
DesktopLayout RightLower()
{
    return Layout(
        {{QRect(0, 0, 1000, 800), QRect(0, 0, 1000, 800)}, {QRect(1000, 100, 1000, 500), QRect(1000, 100, 1000, 500)}});
}

DesktopLayout LeftLower()
{
    return Layout(
        {{QRect(0, 100, 1000, 700), QRect(0, 100, 1000, 700)}, {QRect(1000, 0, 1000, 600), QRect(1000, 0, 1000, 600)}});
}

struct PlaceCase
{
    const char* what;
    DesktopLayout (*layout)();
    QRect area;
    int flags;
    QPoint expected;
};

// A widget of 150 x 20.
const PlaceCase kPlaceCases[] = {
    // Right: the widget's rightmost column is right + 3; Top: its bottom row is top - 4.
    {"right above", Single, QRect(QPoint(100, 200), QPoint(299, 399)), R | T | K, {299 + 3 - 149, 200 - 4 - 19}},
    {"left above", Single, QRect(QPoint(100, 200), QPoint(299, 399)), L | T, {97, 177}},
    {"neither left nor right means left", Single, QRect(QPoint(100, 200), QPoint(299, 399)), T, {97, 177}},
    {"neither top nor bottom means top", Single, QRect(QPoint(100, 200), QPoint(299, 399)), L, {97, 177}},
    {"below: top row is bottom + 3", Single, QRect(QPoint(100, 200), QPoint(299, 399)), L | B, {97, 402}},
    // At the top of the screen: kept on screen below the menu bar, else inside the area at the lower of
    // its top and the first row below the menu bar.
    {"top edge, kept on screen", Single, QRect(QPoint(100, 0), QPoint(299, 399)), R | T | K, {153, 26}},
    {"top edge, not kept", Single, QRect(QPoint(100, 0), QPoint(299, 399)), R | T, {153, 25}},
    {"top edge under the menu bar, not kept", Single, QRect(QPoint(100, 40), QPoint(299, 399)), R | T, {153, 40}},
    {"above, clear of the menu bar", Single, QRect(QPoint(100, 60), QPoint(299, 399)), R | T, {153, 37}},
    // Below, near the bottom: kept inside the available geometry, else at the area's bottom row.
    {"bottom edge, kept on screen", Single, QRect(QPoint(100, 500), QPoint(299, 880)), L | B | K, {97, 878}},
    {"bottom edge, not kept", Single, QRect(QPoint(100, 500), QPoint(299, 880)), L | B, {97, 880}},
    // Sideways off the desktop: pulled back to at most 3 px past the screen edge.
    {"past the right edge", Single, QRect(QPoint(1300, 200), QPoint(1439, 399)), R | T, {1292, 177}},
    {"past the left edge stays", Single, QRect(QPoint(0, 200), QPoint(99, 399)), L | T, {-3, 177}},
    // The probe screens are grown by one pixel: a probe in the column just past the screen still finds it.
    {"probe one past the right edge", Single, QRect(QPoint(1443, 850), QPoint(1500, 880)), L | B | K, {1292, 878}},
    {"off every screen", Single, QRect(QPoint(5000, 5000), QPoint(5100, 5100)), L | B | K, {4997, 5103}},
    {"null area", Single, QRect(), R | T | K, {0, 0}},
    // The probes fall on two screens: the one with the lower top wins, the second on equal tops.
    {"equal tops: the second probe's screen", EqualTops, QRect(QPoint(900, 100), QPoint(999, 590)), L | B | K,
        {897, 599 - 1 - 20}},
    {"second screen lower", RightLower, QRect(QPoint(900, 100), QPoint(999, 590)), L | B | K, {897, 599 - 1 - 20}},
    // Rows 600 on are off the right screen here, so the widget is also pulled back inside the left one.
    {"first screen lower", LeftLower, QRect(QPoint(900, 100), QPoint(999, 590)), L | B | K, {999 + 3 - 150, 593}},
};

TEST(AreaPlacement, FindsThePlaceNextToTheArea)
{
    for (PlaceCase const& c : kPlaceCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindPlaceForRect(QSize(150, 20), c.flags, c.area, c.layout()), c.expected);
    }
}

TEST(AreaPlacement, ResultIsInCanvasCoordinates)
{
    // A desktop whose left screen lies at negative x: the canvas starts there.
    DesktopLayout layout = Layout(
        {{QRect(-1440, 0, 1440, 900), QRect(-1440, 0, 1440, 900)}, {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    layout.primary = 1;
    layout.mapFromGlobal = [](QPoint const& p) { return p + QPoint(1440, 0); };
    QRect const area(QPoint(-1000, 200), QPoint(-801, 399));
    EXPECT_EQ(FindPlaceForRect(QSize(150, 20), R | T | K, area, layout), QPoint(-801 + 3 - 149 + 1440, 177));
    // Off every screen the point is mapped too.
    EXPECT_EQ(
        FindPlaceForRect(QSize(150, 20), L | T, QRect(-5000, -5000, 10, 10), layout), QPoint(-5003 + 1440, -5023));
    // Null areas are not mapped.
    EXPECT_EQ(FindPlaceForRect(QSize(150, 20), L | T, QRect(), layout), QPoint(0, 0));
}

} // namespace
