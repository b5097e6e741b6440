#include "libSettings/SettingsEffects.h"

#include <cmath>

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
        && method == that.method && quality == that.quality && detail == that.detail && padColor == that.padColor
        && implName == that.implName && marginLeft == that.marginLeft && marginRight == that.marginRight
        && marginTop == that.marginTop && marginBottom == that.marginBottom;
}

bool SettingsEffectStabilizer::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectStabilizer&>(other);
    return enabled == that.enabled && analysis == that.analysis && motionFile == that.motionFile
        && shakiness == that.shakiness && smoothing == that.smoothing && accuracy == that.accuracy
        && stepsize == that.stepsize && tripod == that.tripod && minContrast == that.minContrast
        && relative == that.relative && optZoom == that.optZoom && optAlgo == that.optAlgo
        && interpolation == that.interpolation;
}

bool SettingsColorspaceConverter::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsColorspaceConverter&>(other);
    return targetFormats == that.targetFormats && flattenAlpha == that.flattenAlpha && padColor == that.padColor;
}

} // namespace Vorlix::Proc

namespace Vorlix::Proc {

namespace {

bool sameColor(const Color& a, const Color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

} // namespace

bool SettingsEffectMagicEnhance::IsNeutral() const
{
    return contrastMode == 0 && saturationMode == 0 && whiteBalance == 0 && gamma == 1.0 && highlights == 0
        && shadows == 0 && brightness == 0 && contrast == 0 && saturation == 1.0 && hue % 360 == 0 && temperature == 0
        && tint == 0;
}

bool SettingsEffectSharpen::IsEqualTo(const Settings& other) const
{
    return std::fabs(level - dynamic_cast<const SettingsEffectSharpen&>(other).level) <= 0.00001;
}

bool SettingsEffectRetroArtefacts::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectRetroArtefacts&>(other);
    return shake == that.shake && vignetting == that.vignetting && grain == that.grain && scratches == that.scratches
        && rollerTrack == that.rollerTrack;
}

bool SettingsEffectRetroColors::IsEqualTo(const Settings& other) const
{
    return type == dynamic_cast<const SettingsEffectRetroColors&>(other).type;
}

bool SettingsEffectPosterize::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectPosterize&>(other);
    return colorsNumber == that.colorsNumber && grey == that.grey && channel == that.channel;
}

bool SettingsEffectOilPaint::IsEqualTo(const Settings& other) const
{
    return radius == dynamic_cast<const SettingsEffectOilPaint&>(other).radius;
}

bool SettingsEffectFishEye::IsEqualTo(const Settings& other) const
{
    return deviation == dynamic_cast<const SettingsEffectFishEye&>(other).deviation;
}

bool SettingsEffectColorMixBurn::IsEqualTo(const Settings& other) const
{
    return strength == dynamic_cast<const SettingsEffectColorMixBurn&>(other).strength;
}

bool SettingsEffectHalfTone::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectHalfTone&>(other);
    return sameColor(backgroundColor, that.backgroundColor) && sameColor(dotColor, that.dotColor)
        && opacity == that.opacity && threshold == that.threshold && scale == that.scale && angle == that.angle;
}

} // namespace Vorlix::Proc
