#pragma once

#include <string>

#include <corebase/Version.h>

namespace Vorlix::Core::Util {

// Keeps the first `parts` numbers of a version and marks the rest as not given.
inline Version ShrinkVersion(const Version& version, std::size_t parts)
{
    Version shrunk = version;
    for (std::size_t index = parts; index < shrunk.numbers.size(); ++index)
        shrunk.numbers[index] = -1;
    return shrunk;
}

// The given numbers up to the first one not given, joined by `separator` ("1.0" for 1, 0, -1, -1).
inline std::string VersionToShortString(const Version& version, const std::string& separator = ".")
{
    std::string text;
    for (std::size_t index = 0; index < version.numbers.size() && version.numbers[index] >= 0; ++index) {
        if (index)
            text += separator;
        text += std::to_string(version.numbers[index]);
    }
    return text;
}

} // namespace Vorlix::Core::Util
