#pragma once

#include <rtengine/IPlayerControl.h>

namespace Vorlix::Player {

// Called synchronously on the thread that made the change.
class IPlayerEventObserver
{
public:
    virtual ~IPlayerEventObserver() = default;
    // Microseconds.
    virtual void HandlePosChange(long long position) = 0;
    virtual void HandleStatusChange(IPlayerControl::Statuses status) = 0;
};

} // namespace Vorlix::Player
