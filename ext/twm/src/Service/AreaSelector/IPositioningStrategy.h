#pragma once

#include <QRect>

namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Service::AreaSelector {

// Places widgets around the area being selected; called before every repaint of the selector.
class IPositioningStrategy
{
public:
    struct Context
    {
        QRect area; // normalized, global coordinates
        DesktopCanvas::Canvas* canvas = nullptr; // not owned
    };

    virtual ~IPositioningStrategy() = default;
    virtual void UpdatePositions(Context const& context) = 0;
};

} // namespace Vorlix::TW::Service::AreaSelector
