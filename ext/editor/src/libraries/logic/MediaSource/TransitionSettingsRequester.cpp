#include "MediaSource/TransitionSettingsRequester.h"

namespace Transition {

SettingsRequester::SettingsRequester(Transition::Object const* transition)
    : PubSub::Agent("Transition::SettingsRequester")
{
    subscribe(transition);
    publish(Details::SettingsRequest(const_cast<Transition::Object*>(transition)));
}

SettingsRequester::~SettingsRequester() = default;

void SettingsRequester::notify(Details::SettingsNotification const& message)
{
    settings.reset(message.settings);
}

} // namespace Transition
