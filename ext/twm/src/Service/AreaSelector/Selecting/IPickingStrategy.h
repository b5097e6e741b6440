#pragma once

#include "Service/AreaSelector/Area.h"

#include <QPoint>

namespace Vorlix::TW::Service::AreaSelector {

// Answers which window or element lies under a point while a new area is chosen.
class IPickingStrategy
{
public:
    virtual ~IPickingStrategy() = default;
    // The point is in global desktop coordinates; an empty Area means that nothing is there.
    virtual Area PickArea(QPoint const& point) = 0;
};

} // namespace Vorlix::TW::Service::AreaSelector
