#include "Autotest/Controller.h"

namespace Autotest {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Autotest
