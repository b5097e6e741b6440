#pragma once

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Details/SettingsMessages.h"

namespace Transition {

// Answers a settings request, during its dispatch, with a new processing settings record for the
// transition's kind (its type id), filled from the record's parameters. Kinds without settings get
// no answer, and so does a record whose type id names another class than its own (a damaged or
// crafted archive): it is logged instead of being read as a class it is not.
class SettingsFactory : public PubSub::Publisher<Details::SettingsNotification>,
                        public PubSub::Subscriber<Details::SettingsRequest>
{
public:
    SettingsFactory();
    ~SettingsFactory() override;

    void notify(Details::SettingsRequest const& request) override;
};

} // namespace Transition
