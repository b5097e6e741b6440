#pragma once

#include <QImage>
#include <QRect>

namespace Vorlix::Tarnwell {

class IScreenshotTaker
{
public:
    virtual ~IScreenshotTaker() = default;
    // The desktop inside the rectangle (global coordinates), without the program's own windows.
    virtual QImage TakeScreenshot(const QRect& rect) const = 0;
};

} // namespace Vorlix::Tarnwell
