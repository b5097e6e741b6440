#include "Register.h"

namespace Overlay {

void Register()
{
    // The catalogue has no items of its own yet, so nothing is registered.
}

} // namespace Overlay
