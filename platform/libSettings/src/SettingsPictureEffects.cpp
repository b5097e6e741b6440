#include "libSettings/SettingsPictureEffects.h"

namespace Vorlix::Proc {

ImageHandler::~ImageHandler() = default;

BufferImageHandler::BufferImageHandler(int w, int h, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size)
{
    if (w <= 0 || h <= 0 || !bytes || size / 4 / static_cast<std::size_t>(w) < static_cast<std::size_t>(h))
        return;
    m_bytes = std::move(bytes);
    width = w;
    height = h;
    stride = w * 4;
    pixels = m_bytes.get();
}

bool SettingsEffectPopArt::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectPopArt&>(other);
    return strength == that.strength && hue == that.hue && lift == that.lift && hueStep == that.hueStep
        && levels == that.levels && columns == that.columns && rows == that.rows && mirrored == that.mirrored
        && hueShift == that.hueShift;
}

bool SettingsEffectLightLeaks::IsEqualTo(const Settings& other) const
{
    return variant == dynamic_cast<const SettingsEffectLightLeaks&>(other).variant;
}

bool SettingsEffectColorFilter::IsEqualTo(const Settings& other) const
{
    return preset == dynamic_cast<const SettingsEffectColorFilter&>(other).preset;
}

bool SettingsEffectVignetteFilter::IsEqualTo(const Settings& other) const
{
    const auto& that = dynamic_cast<const SettingsEffectVignetteFilter&>(other);
    return blend == that.blend && shape == that.shape && curve == that.curve && color.red == that.color.red
        && color.green == that.color.green && color.blue == that.color.blue && color.alpha == that.color.alpha
        && centerX == that.centerX && centerY == that.centerY && radius == that.radius && softness == that.softness;
}

} // namespace Vorlix::Proc
