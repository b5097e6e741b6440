#pragma once

#include <cstdint>

#include <QRect>
#include <QSize>

#include <corebase/RefCountable.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Tarnwell {

// Corner of the picture-in-picture; any other value counts as upper left.
enum PIPWebCamPos : std::int32_t {
    PipUpperRight = 0,
    PipLowerRight = 1,
    PipLowerLeft = 2,
    PipUpperLeft = 3,
};

// Draws a second video (the web camera) into a corner of a main video.
class PipHelper
{
public:
    // The camera picture's rectangle in a main picture of `main`: its shorter side is `scale` of the
    // main picture's shorter side, its corner even (so it may pass the right or bottom edge by one).
    static QRect CalculatePipRect(const QSize& main, const QSize& camera, double scale, PIPWebCamPos position);

    // The main stream with `pip` drawn in; the main pictures are taken as `mainScale` times the
    // main stream's declared size. The camera picture is clipped to the main picture.
    static SP<Proc::IStreamVideo> CreateMixedStream(const SP<Proc::IStreamVideo>& main, double mainScale,
        const SP<Proc::IStreamVideo>& pip, double pipScale, PIPWebCamPos position);
};

} // namespace Vorlix::Tarnwell
