#pragma once

#include <map>

#include <formatconf/FrameInfo.h>

namespace Vorlix::Proc {

// A size in whole pixels.
struct Size
{
    int width = 0;
    int height = 0;
};

} // namespace Vorlix::Proc

namespace Vorlix::Player {

// How a picture is fitted into a view. Values not listed fit.
enum ViewResizeMode : int {
    ResizeFit = 0,
    ResizeStretch = 1,
    ResizeOriginal = 2,
    ResizeHalf = 3,
    ResizeDouble = 4,
    ResizeFill = 5,
};

// A display aspect forced on the picture; 0 keeps the frame's own.
enum AspectRatioMode : int {
    AspectOwn = 0,
    Aspect4x3 = 1,
    Aspect16x9 = 2,
    Aspect185 = 3,
    Aspect235 = 4,
};

// The display aspects of the modes other than AspectOwn.
const std::map<int, double>& AspectRatios();

// Where the picture lies inside a view, as margins; negative when the picture is cropped.
struct ImageMargins
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const ImageMargins& o) const
    {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

// Throws std::out_of_range for an aspect mode missing from AspectRatios().
ImageMargins ComputeImageRect(
    ViewResizeMode mode, AspectRatioMode aspect, const Conf::FrameInfo& frame, const Proc::Size& view);

} // namespace Vorlix::Player
