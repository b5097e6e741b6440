#include "Player/OverlayState.h"

bool operator==(OverlayState const& a, OverlayState const& b)
{
    if (!(a.preset == b.preset) || a.items.size() != b.items.size())
        return false;
    for (auto left = a.items.begin(), right = b.items.begin(); left != a.items.end(); ++left, ++right) {
        if (left->first != right->first || left->second != right->second)
            return false;
    }
    return true;
}

bool operator!=(OverlayState const& a, OverlayState const& b)
{
    return !(a == b);
}
