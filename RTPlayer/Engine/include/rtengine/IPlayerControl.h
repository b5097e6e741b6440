#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Player {

// Control requests of the player; each is queued and carried out in order on the player's job thread.
class IPlayerControl : public virtual IRefCountable
{
public:
    enum Statuses {
        StatusStopped = 0,
        StatusStopping = 1,
        StatusPlaying = 2,
        StatusStarting = 3,
        StatusVideoStreamChanged = 4,
        StatusAudioStreamChanged = 5,
        StatusEndOfStream = 6,
    };

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void GoToNextFrame() = 0;
    virtual void GoToPrevFrame() = 0;
    virtual void GoToFirstFrame() = 0;
    virtual void GoToLastFrame() = 0;
    virtual void DisableSync(bool disable) = 0;
    // Microseconds.
    virtual void SetPosition(long long time) = 0;
    virtual void RereadLastImageAndDisplay() = 0;

protected:
    ~IPlayerControl() override = default;
};

} // namespace Vorlix::Player
