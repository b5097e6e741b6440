#pragma once

namespace Vorlix::App {

// Keeps the computer awake while a recording runs.
class IPowerManager
{
public:
    virtual ~IPowerManager() = default;
    // Blocks system sleep and the screen saver until EnableSleep; a second call changes nothing.
    virtual void DisableSleep() = 0;
    virtual void EnableSleep() = 0;
};

} // namespace Vorlix::App
