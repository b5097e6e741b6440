#pragma once

#include <libTWScheduler/IDurationLimiter.h>

#include <chrono>
#include <memory>

namespace Vorlix::Time {
class ISystemClock;
}

namespace Vorlix::Tarnwell {

class ICaptureDurationLimitSettings;

// Notifies once per recording when it has lasted the limit of the settings, while the limit is on. A
// change of the settings applies to the recording under way. Made and used on one thread with an event
// loop (the GUI thread); notifications arrive there, from its event loop, never from inside a call.
class DurationLimiter : public IDurationLimiter
{
public:
    DurationLimiter(std::shared_ptr<ICaptureDurationLimitSettings> settings, std::shared_ptr<Time::ISystemClock> clock,
        std::chrono::milliseconds longestWait = std::chrono::seconds(1));
    ~DurationLimiter() override;

    void Start() override;
    void Stop() override;
    bool IsRunning() const override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell
