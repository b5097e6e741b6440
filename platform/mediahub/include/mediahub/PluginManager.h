#pragma once

namespace Vorlix::Core {

// The media-processing plug-ins to load when the core starts. The core of this platform is built in
// whole, so there is nothing to add; the type keeps the start-up call as the service defines it.
class PluginManager
{
public:
    PluginManager() = default;
};

} // namespace Vorlix::Core
