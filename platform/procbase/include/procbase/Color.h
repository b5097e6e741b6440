#pragma once

#include <cstdint>

namespace Vorlix::Proc {

struct Color
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    // Black of the opacity (0..1, clamped).
    static constexpr Color Black(double opacity)
    {
        const double a = opacity < 0 ? 0 : opacity > 1 ? 1 : opacity;
        return Color {0, 0, 0, static_cast<std::uint8_t>(a * 255 + 0.5)};
    }
};

} // namespace Vorlix::Proc
