#pragma once

#include <rtengine/PlayerCoreImpl.h>

namespace Vorlix::Player {

// Reaches the moving parts of the core so that single passes can be run without its threads.
class PlayerCoreTestAccess
{
public:
    static bool videoPass(PlayerCoreImpl& core)
    {
        PlayerMutexLock pass(&core.m_videoMutex);
        return core.VideoPass();
    }
    static void setStatus(PlayerCoreImpl& core, IPlayerControl::Statuses status) { core.m_status = status; }
    static long long nextFrameTime(const PlayerCoreImpl& core) { return core.m_nextFrameTime; }
    static long long lastFrameDuration(const PlayerCoreImpl& core) { return core.m_lastFrameDuration; }
    static double averageFrameDuration(const PlayerCoreImpl& core) { return core.m_avgFrameDuration; }
    static void feedFrameDuration(PlayerCoreImpl& core, long long duration) { core.UpdateAvgFrameDuration(duration); }
    static unsigned tickPeriod(const PlayerCoreImpl& core) { return core.VideoTickPeriod(); }
    static long long videoWakeIn(const PlayerCoreImpl& core, long long playTime) { return core.VideoWakeIn(playTime); }
    static bool videoEnded(const PlayerCoreImpl& core) { return core.m_videoEnded; }
};

} // namespace Vorlix::Player
