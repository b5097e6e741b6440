#pragma once

#include "ScreenshotTaker/IScreenshotTaker.h"

namespace Vorlix::Tarnwell {

// Grabs the desktop as the user sees it, leaving out this process's windows and windows named
// "Cursor". The image is Format_ARGB32, opaque, in device pixels (the rectangle times the device pixel
// ratio). Off X11 (or with no display) the image is null.
class ScreenshotTaker : public IScreenshotTaker
{
public:
    QImage TakeScreenshot(const QRect& rect) const override;
};

} // namespace Vorlix::Tarnwell
