#include "FreezeFrame/Controller.h"

namespace FreezeFrame {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace FreezeFrame
