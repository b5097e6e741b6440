#include "Statistics/Controller.h"

namespace Statistics {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Statistics
