#pragma once

#include <charconv>
#include <string>

namespace Vorlix::Proc {

// A real as filter chains and the files they read write it: with a point, whatever the C locale says.
// The program runs in the user's locale, where printf may write a comma and break the chain.
inline std::string chainNumber(double value, int decimals)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// The same in the shortest of fixed or exponent notation, with this many significant digits (as "%g").
inline std::string chainNumberShort(double value, int digits)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

} // namespace Vorlix::Proc
