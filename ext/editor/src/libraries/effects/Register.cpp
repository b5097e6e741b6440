#include "Register.h"

#include "Effect/Helper.h"
#include "Effect/SettingsFactory.h"

namespace Effect {

void Register()
{
    // Both serve the whole run: they answer the media layer's requests for effect settings.
    static SettingsFactory factory;
    static Helper helper;
    // The catalogue has no effect records of its own yet, so nothing is registered.
}

} // namespace Effect
