#pragma once

#include "Message/Types.h"
#include "Transition/Object.h"

namespace Vorlix::Proc {
class Settings;
}

namespace Transition::Details {

// Asks the transition catalogue for the processing settings of the routed transition.
class SettingsRequest : public Message::Types::Request<Transition::Object>
{
public:
    explicit SettingsRequest(Transition::Object* transition = nullptr)
        : ::Message::Types::Request<Transition::Object>(transition)
    { }
};

// The answer, routed to the same transition. The receiver owns `settings`.
class SettingsNotification : public Message::Types::Notification<Transition::Object>
{
public:
    SettingsNotification(Transition::Object* transition, Vorlix::Proc::Settings* settings)
        : ::Message::Types::Notification<Transition::Object>(transition)
        , settings(settings)
    { }

    Vorlix::Proc::Settings* settings;
};

} // namespace Transition::Details
