#include "Effect/SettingsRequester.h"

namespace Effect {

SettingsRequester::SettingsRequester(Effect::Object const* effect, Vorlix::Conf::FrameInfo const& frameInfo)
    : PubSub::Agent("Effect::SettingsRequester")
{
    subscribe(effect);
    publish(Details::SettingsRequest(const_cast<Effect::Object*>(effect), frameInfo));
}

SettingsRequester::~SettingsRequester() = default;

void SettingsRequester::notify(Details::SettingsNotification const& message)
{
    settings.reset(message.settings);
    implName = message.implName;
}

} // namespace Effect
