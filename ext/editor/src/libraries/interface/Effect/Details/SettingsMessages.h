#pragma once

#include "Effect/Object.h"
#include "Message/Types.h"

#include <string>

namespace Vorlix::Proc {
class Settings;
}

namespace Effect::Details {

// The frame an effect's processing settings are made for: size and pixel aspect.
struct SettingsFrameInfo
{
    int width = 0;
    int height = 0;
    int aspectX = 1;
    int aspectY = 1;
};

// Asks the catalogue for the processing settings of the routed effect.
class SettingsRequest : public Message::Types::Request<Effect::Object>
{
public:
    explicit SettingsRequest(Effect::Object* effect = nullptr, SettingsFrameInfo frameInfo = {})
        : ::Message::Types::Request<Effect::Object>(effect)
        , frameInfo(frameInfo)
    { }

    SettingsFrameInfo frameInfo;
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
