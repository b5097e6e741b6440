#pragma once

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Details/SettingsMessages.h"

#include <libSettings/Settings.h>

#include <memory>

namespace Transition {

// Asks the transition catalogue for the processing settings of a transition. The answer arrives
// during the constructor; `settings` then owns it (empty when nobody answered).
class SettingsRequester : public PubSub::Subscriber<Details::SettingsNotification>,
                          public PubSub::Publisher<Details::SettingsRequest>
{
public:
    explicit SettingsRequester(Transition::Object const* transition);
    ~SettingsRequester() override;

    void notify(Details::SettingsNotification const& message) override;

    std::unique_ptr<Vorlix::Proc::Settings> settings;
};

} // namespace Transition
