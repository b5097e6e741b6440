#include "Effect/SettingsFactory.h"

#include "Effect/Transpose.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include <typeinfo>

namespace Effect {

SettingsFactory::SettingsFactory()
    : PubSub::Agent("Effect::SettingsFactory")
{
    subscribeAll(typeid(Effect::Object).name());
}

SettingsFactory::~SettingsFactory() = default;

void SettingsFactory::notify(Details::SettingsRequest const& request)
{
    if (auto const* transpose = dynamic_cast<Effect::Transpose const*>(request.object)) {
        auto* settings = new Vorlix::Proc::SettingsEffectTranspose();
        // Kept to quarter turns, as the record stores them.
        for (int turns = ((transpose->angle / 90) % 4 + 4) % 4; turns > 0; --turns)
            settings->AddAngle90();
        publish(Details::SettingsNotification(request.object, settings, Vorlix::Proc::ImplNames::DEFAULT));
    }
}

} // namespace Effect
