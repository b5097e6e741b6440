#include "Capture/Controller.h"

namespace Capture {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Capture
