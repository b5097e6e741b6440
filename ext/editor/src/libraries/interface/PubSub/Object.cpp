#include "PubSub/Object.h"

namespace PubSub {

// Out of line so the vtable and type information live once, in this library.
Object::~Object() = default;

} // namespace PubSub
