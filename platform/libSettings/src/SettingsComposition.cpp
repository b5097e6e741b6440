#include "libSettings/SettingsComposition.h"

namespace Vorlix::Proc {

bool SettingsTransitionRipple::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsTransitionRipple&>(other);
    return amplitude == that.amplitude && ampMode == that.ampMode && period == that.period
        && waveCount == that.waveCount && point == that.point && mode == that.mode;
}

} // namespace Vorlix::Proc
