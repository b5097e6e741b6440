#pragma once

#include <map>
#include <tuple>

namespace Media {
class OverlaySource;
}

namespace Composition {

// Stacking key of an overlay: lower levels first, then lower z values.
struct OverlayOrder
{
    int level = 0;
    int zValue = 0;

    bool operator<(OverlayOrder const& other) const
    {
        return std::tie(level, zValue) < std::tie(other.level, other.zValue);
    }
};

// One overlay placed in composition time, milliseconds.
struct TimedOverlay
{
    Media::OverlaySource const* source = nullptr;
    long long from = 0;
    long long to = 0;
};

// Equal keys keep the order of insertion.
using OverlayList = std::multimap<OverlayOrder, TimedOverlay>;

} // namespace Composition
