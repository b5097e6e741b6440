#include "libSettings/SettingsClip.h"

namespace Vorlix::Proc {

bool SettingsFilterCutController::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsFilterCutController&>(other);
    return start == that.start && end == that.end && mark == that.mark && flag == that.flag;
}

bool SettingsFilterSpeedUp::IsEqualTo(const Settings& other) const
{
    return speedUp == dynamic_cast<const SettingsFilterSpeedUp&>(other).speedUp;
}

bool SettingsFilterReverse::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsFilterReverse&>(other);
    return reverse == that.reverse && value == that.value;
}

bool SettingsFilterAudioVolume::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsFilterAudioVolume&>(other);
    return gain == that.gain && normalize == that.normalize;
}

} // namespace Vorlix::Proc
