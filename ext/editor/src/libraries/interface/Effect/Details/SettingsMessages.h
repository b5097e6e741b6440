#pragma once

#include "Effect/Object.h"
#include "Message/Types.h"

#include <formatconf/FrameInfo.h>

#include <string>

namespace Vorlix::Proc {
class Settings;
}

namespace Effect::Details {

// Asks the catalogue for the processing settings of the routed effect.
class SettingsRequest : public Message::Types::Request<Effect::Object>
{
public:
    explicit SettingsRequest(Effect::Object* effect = nullptr, Vorlix::Conf::FrameInfo frameInfo = {})
        : ::Message::Types::Request<Effect::Object>(effect)
        , frameInfo(frameInfo)
    { }

    // The clip's own video: its size and pixel aspect before any resize.
    Vorlix::Conf::FrameInfo frameInfo;
};

// The answer, routed to the same effect. The receiver owns `settings`.
class SettingsNotification : public Message::Types::Notification<Effect::Object>
{
public:
    SettingsNotification(Effect::Object* effect, Vorlix::Proc::Settings* settings, std::string implName)
        : ::Message::Types::Notification<Effect::Object>(effect)
        , settings(settings)
        , implName(std::move(implName))
    { }

    Vorlix::Proc::Settings* settings;
    std::string implName;
};

} // namespace Effect::Details
