#pragma once

#include <algorithm>
#include <cmath>

namespace Overlay::Details {

// Equal when both are nearly zero, or when they differ by at most one part in 10^12 of the
// smaller magnitude. NaN equals nothing.
inline bool fuzzyEqual(double a, double b)
{
    double const absA = std::fabs(a);
    double const absB = std::fabs(b);
    if (absA <= 1e-12 && absB <= 1e-12)
        return true;
    return std::fabs(a - b) * 1e12 <= std::min(absA, absB);
}

} // namespace Overlay::Details
