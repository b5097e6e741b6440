#pragma once

#include <corebase/EventHandlerList.h>

namespace Vorlix::Tarnwell {

class IDurationLimiterObserver
{
public:
    virtual ~IDurationLimiterObserver() = default;
    // The recording has lasted as long as the user's limit.
    virtual void OnCaptureStopByUserLimit() = 0;
};

class IDurationLimiter : public Core::EventPublisher<IDurationLimiterObserver>
{
public:
    // A recording began: its length is measured from now.
    virtual void Start() = 0;
    // The recording ended; nothing more is measured.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

} // namespace Vorlix::Tarnwell
