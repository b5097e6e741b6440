#include "Register.h"

#include "Transition/SettingsFactory.h"

namespace Transition {

void Register()
{
    // Serves the whole run: it answers the media layer's requests for transition settings.
    static SettingsFactory factory;
    // The catalogue has no transition presets of its own yet, so nothing is registered.
}

} // namespace Transition
