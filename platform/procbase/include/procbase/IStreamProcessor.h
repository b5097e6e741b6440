#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IProcessingEvents.h>

namespace Vorlix::Proc {

// A processing run over streams, usually on a thread of its own, reported through IProcessingEvents.
class IStreamProcessor : public virtual IRefCountable
{
public:
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void WaitUntilStopped() = 0;
    virtual bool IsRunning() const = 0;
    // Percentage done, -1 when the processor reports progress only through events.
    virtual int GetProgress() const = 0;
    // Microseconds, INT64_MIN when the processor has no position.
    virtual long long GetPosition() const = 0;
    // Not owned; set before Start.
    virtual void SetEventsHandler(IProcessingEvents* handler) = 0;

protected:
    ~IStreamProcessor() override = default;
};

} // namespace Vorlix::Proc
