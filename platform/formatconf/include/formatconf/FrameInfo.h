#pragma once

namespace Vorlix::Conf {

// Size and pixel aspect of a video frame.
struct FrameInfo
{
    unsigned width = 0;
    unsigned height = 0;
    int aspectX = 1;
    int aspectY = 1;

    FrameInfo() = default;
    FrameInfo(unsigned w, unsigned h, int ax = 1, int ay = 1)
        : width(w)
        , height(h)
        , aspectX(ax)
        , aspectY(ay)
    { }

    bool operator==(const FrameInfo& other) const
    {
        return width == other.width && height == other.height && aspectX == other.aspectX && aspectY == other.aspectY;
    }
    bool operator!=(const FrameInfo& other) const { return !(*this == other); }
};

} // namespace Vorlix::Conf
