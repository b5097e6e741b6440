#include "libSettings/SettingsEffects.h"

namespace Vorlix::Proc {

bool SettingsEffectFlip::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectFlip&>(other);
    return horizontal == that.horizontal && vertical == that.vertical;
}

bool SettingsEffectTranspose::IsEqualTo(const Settings& other) const
{
    return angle == dynamic_cast<const SettingsEffectTranspose&>(other).angle;
}

bool SettingsResizer::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsResizer&>(other);
    return width == that.width && height == that.height && aspectX == that.aspectX && aspectY == that.aspectY
        && method == that.method && quality == that.quality && detail == that.detail && padColor == that.padColor;
}

} // namespace Vorlix::Proc
