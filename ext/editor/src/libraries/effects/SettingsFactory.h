#pragma once

#include "Effect/Details/SettingsMessages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

namespace Effect {

// Answers a settings request, during its dispatch, with a new processing settings record for the
// effect and the implementation it needs. Effects it has no record for get no answer, and so does a
// record whose type id names another class (only a damaged archive holds one).
class SettingsFactory : public PubSub::Publisher<Details::SettingsNotification>,
                        public PubSub::Subscriber<Details::SettingsRequest>
{
public:
    SettingsFactory();
    ~SettingsFactory() override;

    void notify(Details::SettingsRequest const& request) override;
};

} // namespace Effect
