#include "Register.h"

#include "Registrator.h"

#include "Effect/Helper.h"
#include "SettingsFactory.h"

namespace Effect {

void Register()
{
    // Both serve the whole run: the factory answers the media layer's requests for effect settings,
    // the helper edits the effect lists of clips. Made once, however often this runs.
    static SettingsFactory factory;
    static Helper helper;
    Registrator::instance()->registerVideoEffects();
    Registrator::instance()->registerAudioEffects();
}

} // namespace Effect
