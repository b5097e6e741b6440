#include "Package/Controller.h"

namespace Package {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Package
