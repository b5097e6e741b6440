#pragma once

#include <exception>

namespace Vorlix::Proc {

// Receiver of a processing run's events. Processors may call it from their own threads.
class IProcessingEvents
{
public:
    virtual ~IProcessingEvents() = default;

    virtual void OnException(std::exception_ptr error) = 0;
    // Percentage first; the meaning of the other values is the processor's.
    virtual void OnProgress(int percent, long long position, long long duration, int value, int remaining) = 0;
    virtual void OnStart() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void OnStop() = 0;
};

} // namespace Vorlix::Proc
