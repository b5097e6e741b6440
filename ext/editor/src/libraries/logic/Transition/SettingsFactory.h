#pragma once

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Details/SettingsMessages.h"

namespace Transition {

// Answers a settings request, during its dispatch, with a new processing settings record for the
// transition's kind (its id). Kinds it has no record for get no answer.
class SettingsFactory : public PubSub::Publisher<Details::SettingsNotification>,
                        public PubSub::Subscriber<Details::SettingsRequest>
{
public:
    // Type ids of the kinds it knows.
    enum Kind : uint32_t {
        FadeInFadeOut = 1,
        Crossfade = 2,
        Slide = 12,
        DirectCrossFade = 14,
        Wipe = 15,
        Push = 22,
        AudioCrossfade = 53
    };

    SettingsFactory();
    ~SettingsFactory() override;

    void notify(Details::SettingsRequest const& request) override;
};

} // namespace Transition
