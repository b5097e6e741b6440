#include "rtaudiosdl/SampleTime.h"

namespace Vorlix::Player {

double SampleToTimeF(long long samples, long long rate)
{
    return static_cast<double>(samples) / static_cast<double>(rate) * 1000000.0;
}

long long SampleToTime(long long samples, long long rate)
{
    return static_cast<long long>(SampleToTimeF(samples, rate));
}

} // namespace Vorlix::Player
