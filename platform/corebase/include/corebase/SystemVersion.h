#pragma once

#include <string>

namespace Vorlix::Core {

// Major and minor number of the operating system release (not of the kernel).
struct SystemVersion
{
    int majorNumber = 0;
    int minorNumber = 0;
};

// The release of the running system from os-release ("VERSION_ID"); 0.0 when it cannot be read.
SystemVersion GetSystemVersion();
// The same from a given os-release file.
SystemVersion GetSystemVersion(const std::string& osReleasePath);

} // namespace Vorlix::Core
