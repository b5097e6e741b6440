#include "Register.h"

#include "Registrator.h"

namespace Overlay {

void Register()
{
    Registrator const& registrator = Registrator::instance();
    registrator.registerTitlePresets();
    registrator.registerCalloutPresets();
    registrator.registerStickers();
}

} // namespace Overlay
