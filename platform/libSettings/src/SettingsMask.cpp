#include "libSettings/SettingsMask.h"

namespace Vorlix::Proc {

SettingsEffectMask::SettingsEffectMask() = default;

bool SettingsEffectMask::FrameMask::operator==(const FrameMask& other) const
{
    return round == other.round && matrix == other.matrix && method == other.method && opacity == other.opacity
        && reserved == other.reserved && outline == other.outline && smoothness == other.smoothness;
}

bool SettingsEffectMask::ColorF::operator==(const ColorF& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

bool SettingsEffectMask::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectMask&>(other);
    return frames == that.frames && mode == that.mode && pixelSize == that.pixelSize && opacity == that.opacity
        && blurSize == that.blurSize && smoothness == that.smoothness && method == that.method
        && backgroundColor == that.backgroundColor && frameColor == that.frameColor;
}

} // namespace Vorlix::Proc
