#include "libSettings/SettingsFilters.h"

#include <cstdlib>
#include <numeric>

namespace Vorlix::Proc {

bool SettingsDeinterlace::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsDeinterlace&>(other);
    return mode == that.mode && only == that.only;
}

bool SettingsFilterDurationTrimmer::IsEqualTo(const Settings& other) const
{
    return duration == dynamic_cast<const SettingsFilterDurationTrimmer&>(other).duration;
}

SettingsFilterFrameRate::SettingsFilterFrameRate(long long num, long long den)
{
    const long long divisor = std::gcd(std::llabs(num), std::llabs(den));
    numerator = divisor ? num / divisor : num;
    denominator = divisor ? den / divisor : den;
}

bool SettingsFilterFrameRate::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsFilterFrameRate&>(other);
    return numerator == that.numerator && denominator == that.denominator;
}

bool SettingsFilterAudioRechunker::IsEqualTo(const Settings& other) const
{
    return pieceDuration == dynamic_cast<const SettingsFilterAudioRechunker&>(other).pieceDuration;
}

} // namespace Vorlix::Proc
