#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace Animation {

namespace Details {

// Where x lies between two key steps, from 0 at the first to 1 at the second. None when the steps
// coincide (or are not ordered): a zero width would turn every value into NaN or infinity, so the
// callers take the second key's value instead. A position just below the first step, inside the
// tolerance with which keys are found, counts as the first step itself.
inline std::optional<double> fraction(double fromStep, double toStep, double x)
{
    double const width = toStep - fromStep;
    if (!(width > 0))
        return std::nullopt;
    double const u = (x - fromStep) / width;
    if (!std::isfinite(u))
        return std::nullopt;
    return std::clamp(u, 0.0, 1.0);
}

} // namespace Details

// Linear interpolation between two key values.
template <class T> struct ValueTypeInterpolator
{
    static T interpolate(double fromStep, double toStep, double x, T const& from, T const& to)
    {
        std::optional<double> const g = Details::fraction(fromStep, toStep, x);
        if (!g)
            return to;
        return *g * to + (1 - *g) * from;
    }
};

} // namespace Animation
