#include "PubSub/Identity.h"

namespace PubSub {

// Out of line so the vtable and type information live once, in this library.
Object::~Object() = default;

Identity::~Identity() = default;

} // namespace PubSub
