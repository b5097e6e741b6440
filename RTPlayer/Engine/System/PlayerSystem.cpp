#include "rtengine/PlayerSystem.h"

#include "rtengine/PlayerCoreImpl.h"

namespace Vorlix::Player {

RefPtr<IPlayerSystem> PlayerSystem::CreateRT()
{
    return new PlayerSystem();
}

RefPtr<IPlayerSystem> CreateRTPlayerSystem()
{
    return PlayerSystem::CreateRT();
}

PlayerSystem::PlayerSystem()
    : m_core(new PlayerCoreImpl())
{ }

PlayerSystem::~PlayerSystem()
{
    m_core->Deinitialize();
}

RefPtr<IPlayerCore> PlayerSystem::GetCore()
{
    return RefPtr<IPlayerCore>(m_core.get());
}

RefPtr<IPlayerControl> PlayerSystem::GetControl()
{
    return RefPtr<IPlayerControl>(m_core.get());
}

Core::EventPublisher<IPlayerEventObserver>* PlayerSystem::GetEventSender()
{
    return m_core->GetEventSender();
}

} // namespace Vorlix::Player
