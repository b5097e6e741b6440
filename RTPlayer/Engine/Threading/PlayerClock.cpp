#include "rtengine/PlayerClock.h"

#include <boost/timer/timer.hpp>

namespace Vorlix::Player {

long long timeGetTime()
{
    static const boost::timer::cpu_timer timer;
    return static_cast<long long>(timer.elapsed().wall / 1000);
}

} // namespace Vorlix::Player
