#include "rtvideogl/ViewGeometry.h"

#include <algorithm>

namespace Vorlix::Player {

const std::map<int, double>& AspectRatios()
{
    static const std::map<int, double> ratios {
        {Aspect4x3, 4.0 / 3.0},
        {Aspect16x9, 16.0 / 9.0},
        {Aspect185, 1.85},
        {Aspect235, 2.35},
    };
    return ratios;
}

namespace {

void fitOrFill(bool fill, int w, int h, const Conf::FrameInfo& frame, int W, int H, int& pw, int& ph)
{
    const double dar = (static_cast<double>(frame.aspectX) * w) / (static_cast<double>(frame.aspectY) * h);
    const double v = static_cast<double>(W) / H;
    if (fill == (dar <= v)) {
        pw = W;
        ph = static_cast<int>(W / dar);
    } else {
        pw = static_cast<int>(dar * H);
        ph = H;
    }
}

} // namespace

ImageMargins ComputeImageRect(
    ViewResizeMode mode, AspectRatioMode aspect, const Conf::FrameInfo& frame, const Proc::Size& view)
{
    int w = static_cast<int>(frame.width);
    int h = static_cast<int>(frame.height);
    if (aspect != AspectOwn) {
        const double r = AspectRatios().at(aspect);
        if (w > h)
            h = static_cast<int>(w / r);
        else
            w = static_cast<int>(h * r);
    }
    const int W = view.width;
    const int H = view.height;
    int pw = 0;
    int ph = 0;

    bool fit = true;
    // An empty frame or view has no picture; the divisions below would not be defined.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0 || frame.aspectX <= 0 || frame.aspectY <= 0) {
        fit = false;
    } else if (mode == ResizeStretch) {
        pw = W;
        ph = H;
        fit = false;
    } else if (mode == ResizeOriginal || mode == ResizeHalf || mode == ResizeDouble) {
        const double s = mode == ResizeOriginal ? 1.0 : mode == ResizeHalf ? 0.5 : 2.0;
        const double par = static_cast<double>(frame.aspectX) / frame.aspectY;
        pw = static_cast<int>(std::min(1.0, par) * w * s);
        ph = static_cast<int>(s * h * (par < 1.0 ? 1.0 : 1.0 / par));
        fit = pw > W || ph > H;
    }
    if (fit)
        fitOrFill(mode == ResizeFill, w, h, frame, W, H, pw, ph);

    ImageMargins margins;
    margins.left = (W - pw) / 2;
    margins.right = W - pw - margins.left;
    margins.top = (H - ph) / 2;
    margins.bottom = H - ph - margins.top;
    return margins;
}

} // namespace Vorlix::Player
