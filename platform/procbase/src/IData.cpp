#include "procbase/IData.h"

#include <algorithm>

namespace Vorlix::Proc {

void IData::TrimStart(long long us)
{
    const long long cut = std::clamp(us, 0LL, std::max(0LL, GetDuration()));
    SetTimeStamp(GetTimeStamp() + cut);
    SetDuration(GetDuration() - cut);
}

void IData::TrimEnd(long long us)
{
    const long long cut = std::clamp(us, 0LL, std::max(0LL, GetDuration()));
    SetDuration(GetDuration() - cut);
}

void IData::TrimSpan(long long offsetUs, long long lengthUs)
{
    const long long duration = std::max(0LL, GetDuration());
    const long long offset = std::clamp(offsetUs, 0LL, duration);
    const long long cut = std::clamp(lengthUs, 0LL, duration - offset);
    SetDuration(GetDuration() - cut);
}

} // namespace Vorlix::Proc
