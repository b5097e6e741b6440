#include "libSettings/SettingsAudio.h"

#include <cmath>

namespace Vorlix::Proc {

namespace {

constexpr double tolerance = 0.001;

bool near(double a, double b)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

bool SettingsAudioEqualizer::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsAudioEqualizer&>(other);
    if (bands.size() != that.bands.size())
        return false;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].frequency != that.bands[i].frequency || !near(bands[i].gain, that.bands[i].gain))
            return false;
    }
    return true;
}

bool SettingsAudioEcho::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsAudioEcho&>(other);
    if (echos.size() != that.echos.size() || !near(gainIn, that.gainIn) || !near(gainOut, that.gainOut))
        return false;
    for (std::size_t i = 0; i < echos.size(); ++i) {
        if (echos[i].delay != that.echos[i].delay || !near(echos[i].decay, that.echos[i].decay))
            return false;
    }
    return true;
}

bool SettingsAudioNoiseSuppress::IsEqualTo(const Settings& other) const
{
    return level == dynamic_cast<const SettingsAudioNoiseSuppress&>(other).level;
}

} // namespace Vorlix::Proc
