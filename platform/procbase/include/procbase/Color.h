#pragma once

#include <cstdint>

namespace Vorlix::Proc {

struct Color
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

} // namespace Vorlix::Proc
