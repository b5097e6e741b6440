#include "Register.h"

#include "Registrator.h"

#include "SettingsFactory.h"

namespace Transition {

void Register()
{
    // Serves the whole run: it answers the media layer's requests for transition settings.
    static SettingsFactory factory;
    Registrator::instance().registerTransitions();
}

} // namespace Transition
