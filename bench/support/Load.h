#pragma once

#include <cstdlib>

namespace BenchSupport {

// The one-minute load average, -1 when the system does not tell.
inline double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace BenchSupport
