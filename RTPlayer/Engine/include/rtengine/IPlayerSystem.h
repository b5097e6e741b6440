#pragma once

#include <corebase/EventHandlerList.h>
#include <corebase/RefCountable.h>
#include <rtengine/IPlayerControl.h>
#include <rtengine/IPlayerCore.h>
#include <rtengine/IPlayerEventObserver.h>

namespace Vorlix::Player {

// A player as a whole: its configuration side, its control side and its observers.
class IPlayerSystem : public virtual IRefCountable
{
public:
    virtual RefPtr<IPlayerCore> GetCore() = 0;
    virtual RefPtr<IPlayerControl> GetControl() = 0;
    virtual Core::EventPublisher<IPlayerEventObserver>* GetEventSender() = 0;

protected:
    ~IPlayerSystem() override = default;
};

} // namespace Vorlix::Player
