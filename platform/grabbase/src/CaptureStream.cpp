#include "grabbase/CaptureStream.h"

namespace Vorlix::CaptuRE {

long long TimeShift::GetTime(long long time, const std::string&) const
{
    return time;
}

} // namespace Vorlix::CaptuRE
