#pragma once

#include "Effect/Details/SettingsMessages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <libSettings/Settings.h>

#include <memory>
#include <string>

namespace Effect {

// Asks the effect catalogue for the processing settings of one effect for a frame. The answer
// arrives during the constructor; both members are empty when nobody answered.
class SettingsRequester : public PubSub::Subscriber<Details::SettingsNotification>,
                          public PubSub::Publisher<Details::SettingsRequest>
{
public:
    SettingsRequester(Effect::Object const* effect, Vorlix::Conf::FrameInfo const& frameInfo);
    ~SettingsRequester() override;

    void notify(Details::SettingsNotification const& message) override;

    std::unique_ptr<Vorlix::Proc::Settings> settings;
    std::string implName;
};

} // namespace Effect
