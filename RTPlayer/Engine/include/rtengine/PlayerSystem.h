#pragma once

#include <rtengine/IPlayerSystem.h>

namespace Vorlix::Player {

class PlayerCoreImpl;

class PlayerSystem final : public RefCountImpl<IPlayerSystem>
{
public:
    static RefPtr<IPlayerSystem> CreateRT();

    PlayerSystem();
    // Tears the core down; references to the core taken through GetCore or GetControl keep the object.
    ~PlayerSystem() override;

    RefPtr<IPlayerCore> GetCore() override;
    RefPtr<IPlayerControl> GetControl() override;
    Core::EventPublisher<IPlayerEventObserver>* GetEventSender() override;

private:
    RefPtr<PlayerCoreImpl> m_core;
};

RefPtr<IPlayerSystem> CreateRTPlayerSystem();

} // namespace Vorlix::Player
