#include "Transition/SettingsFactory.h"

#include <libSettings/SettingsComposition.h>

#include <memory>
#include <typeinfo>

namespace Transition {

namespace Proc = Vorlix::Proc;

SettingsFactory::SettingsFactory()
    : PubSub::Agent("Transition::SettingsFactory")
{
    subscribeAll(typeid(Transition::Object).name());
}

SettingsFactory::~SettingsFactory() = default;

void SettingsFactory::notify(Details::SettingsRequest const& request)
{
    if (!request.object)
        return;
    std::unique_ptr<Proc::Settings> settings;
    switch (request.object->id) {
    case FadeInFadeOut:
        settings = std::make_unique<Proc::SettingsTransitionFadeInFadeOut>();
        break;
    case Crossfade:
        settings = std::make_unique<Proc::SettingsTransitionCrossfade>();
        break;
    case Slide:
        settings = std::make_unique<Proc::SettingsTransitionSlide>();
        break;
    case DirectCrossFade:
    case Wipe:
        settings = std::make_unique<Proc::SettingsTransitionWipe>();
        break;
    case Push:
        settings = std::make_unique<Proc::SettingsTransitionPush>();
        break;
    case AudioCrossfade:
        settings = std::make_unique<Proc::SettingsEffectAudioCrossfade>();
        break;
    default:
        return;
    }
    // The receiver owns the record.
    publish(Details::SettingsNotification(request.object, settings.release()));
}

} // namespace Transition
