#pragma once

#include <corebase/IoPath.h>

#include <unistd.h>

#include <string>

namespace Vorlix::Core {

// Where the running application lives.
class AppLocations
{
public:
    // The folder that holds the running program's executable; empty when it cannot be told.
    static ioPath GetLocations()
    {
        char target[4096];
        const ssize_t length = ::readlink("/proc/self/exe", target, sizeof(target) - 1);
        if (length <= 0)
            return {};
        return ioPath(std::string(target, static_cast<std::size_t>(length))).parent();
    }
};

} // namespace Vorlix::Core
