#pragma once

#include "Service/AreaSelector/Area.h"

namespace Vorlix::TW::Service::AreaSelector {

// Hears about changes of the area chosen through an ISelector.
class ISelectorObserver
{
public:
    virtual ~ISelectorObserver() = default;
    // The confirmed area changed.
    virtual void OnSelectedAreaChanged(Area const& area) = 0;
    // The area being drawn or adjusted changed.
    virtual void OnTemporaryAreaChanged(Area const& area) = 0;
};

} // namespace Vorlix::TW::Service::AreaSelector
