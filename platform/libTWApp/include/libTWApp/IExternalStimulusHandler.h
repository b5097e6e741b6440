#pragma once

#include <functional>

class QObject;

namespace Vorlix::ExternalStimulus {
class Action;
}

namespace Vorlix::Tarnwell {

// Hands actions arriving from outside (a scheduled recording being due, an offer of another program)
// to the parts of the program that registered for them, never while the user is in the middle of
// an area selection or a recording start.
class IExternalStimulusHandler
{
public:
    using ActionHandler = std::function<void(Vorlix::ExternalStimulus::Action const&)>;

    virtual ~IExternalStimulusHandler() = default;

    // One handler per receiver; it is forgotten when the receiver is destroyed.
    virtual void RegisterActionHandler(QObject* receiver, ActionHandler handler) = 0;
    virtual void UnregisterActionHandler(QObject* receiver) = 0;

    // Busy spans: actions wait while any span is open.
    virtual void BeginBusyA() = 0;
    virtual void EndBusyA() = 0;
    virtual void BeginBusyB() = 0;
    virtual void EndBusyB() = 0;
    virtual void BeginBusyC() = 0;
    virtual void EndBusyC() = 0;
    // Closes every span.
    virtual void ClearBusy() = 0;
};

} // namespace Vorlix::Tarnwell
