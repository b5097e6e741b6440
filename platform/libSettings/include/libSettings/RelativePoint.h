#pragma once

namespace Vorlix::Proc {

// A point of a picture in fractions of its width and height, (0, 0) the top-left corner.
struct RelativePoint
{
    // Named points, by code.
    enum Centers : int { RightBottom = 0, LeftBottom = 1, RightTop = 2, LeftTop = 3, Center = 4 };

    RelativePoint() = default;
    RelativePoint(double x, double y)
        : x(x)
        , y(y)
    { }
    // A code outside 0..4 gives the centre.
    explicit RelativePoint(Centers center)
    {
        switch (center) {
        case RightBottom:
            x = 1.0;
            y = 1.0;
            break;
        case LeftBottom:
            x = 0.0;
            y = 1.0;
            break;
        case RightTop:
            x = 1.0;
            y = 0.0;
            break;
        case LeftTop:
            x = 0.0;
            y = 0.0;
            break;
        default:
            break;
        }
    }

    bool operator==(const RelativePoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const RelativePoint& other) const { return !(*this == other); }

    double x = 0.5;
    double y = 0.5;
};

} // namespace Vorlix::Proc
