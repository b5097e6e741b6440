#include "rtengine/PlayerException.h"

namespace Vorlix::Player {

PlayerException::~PlayerException() = default;

InvalidArguments::~InvalidArguments() = default;

} // namespace Vorlix::Player
