#pragma once

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace Vorlix::Core {

// A product version of four numbers; -1 marks a number that is not given.
struct Version
{
    std::array<int, 4> numbers {{-1, -1, -1, -1}};

    Version() = default;
    Version(int a, int b, int c, int d)
        : numbers {{a, b, c, d}}
    { }

    int operator[](std::size_t index) const { return numbers[index]; }
    int& operator[](std::size_t index) { return numbers[index]; }

    bool operator==(const Version& other) const { return numbers == other.numbers; }
    bool operator!=(const Version& other) const { return numbers != other.numbers; }
    bool operator<(const Version& other) const { return numbers < other.numbers; }
};

namespace Util {

// Parses up to four numbers separated by `separator`; a missing or non-numeric number is -1.
inline Version VersionFromString(const std::string& text, const std::string& separator)
{
    Version version;
    if (text.empty() || separator.empty())
        return version;
    std::size_t begin = 0;
    for (std::size_t index = 0; index < version.numbers.size(); ++index) {
        const std::size_t end = text.find(separator, begin);
        const std::string part = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!part.empty()) {
            errno = 0;
            char* stop = nullptr;
            const long value = std::strtol(part.c_str(), &stop, 10);
            if (errno == 0 && stop && *stop == '\0' && value >= -2147483647L - 1 && value <= 2147483647L)
                version.numbers[index] = static_cast<int>(value);
        }
        if (end == std::string::npos)
            break;
        begin = end + separator.size();
    }
    return version;
}

inline std::string VersionToString(const Version& version, const std::string& separator = ".")
{
    std::string text;
    for (std::size_t index = 0; index < version.numbers.size(); ++index) {
        if (index)
            text += separator;
        text += std::to_string(version.numbers[index]);
    }
    return text;
}

} // namespace Util

} // namespace Vorlix::Core
