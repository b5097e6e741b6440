#include "Register.h"

namespace Import {

void Register()
{
    // The catalogue has no items of its own yet, so nothing is registered.
}

} // namespace Import
