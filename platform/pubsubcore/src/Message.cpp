#include "pubsubcore/Message.h"

namespace PubSub::Details {

// Out of line so the type information of the base lives once, in this library.
Message::~Message() = default;

} // namespace PubSub::Details
