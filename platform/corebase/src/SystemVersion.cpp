#include "corebase/SystemVersion.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace Vorlix::Core {

namespace {

std::string unquoted(std::string value)
{
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool readVersion(const std::string& path, SystemVersion& version)
{
    std::ifstream file(path);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        static const std::string key = "VERSION_ID=";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const std::string value = unquoted(line.substr(key.size()));
        char* end = nullptr;
        const long majorNumber = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str())
            return false;
        version.majorNumber = static_cast<int>(majorNumber);
        if (*end == '.')
            version.minorNumber = static_cast<int>(std::strtol(end + 1, nullptr, 10));
        return true;
    }
    return false;
}

} // namespace

SystemVersion GetSystemVersion(const std::string& osReleasePath)
{
    SystemVersion version;
    if (!readVersion(osReleasePath, version))
        return SystemVersion();
    return version;
}

SystemVersion GetSystemVersion()
{
    SystemVersion version;
    if (readVersion("/etc/os-release", version) || readVersion("/usr/lib/os-release", version))
        return version;
    return SystemVersion();
}

} // namespace Vorlix::Core
