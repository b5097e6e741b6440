#pragma once

#include "Overlay/Item.h"
#include "Overlay/Preset.h"

#include <map>

// What the overlay preset editor last loaded or wrote for a clip: the preset without its items, the
// clip's duration and the items by their 1-based index. The duration takes no part in equality, so
// a change of length alone rebuilds nothing.
class OverlayState
{
public:
    Overlay::Preset preset; // its item list is kept empty
    long long duration = 0; // ms
    std::map<int, Overlay::Item> items;
};

bool operator==(OverlayState const& a, OverlayState const& b);
bool operator!=(OverlayState const& a, OverlayState const& b);
