#include "Capture/CountDownController.h"

namespace Capture {

CountDownController::CountDownController() = default;
CountDownController::~CountDownController() = default;

} // namespace Capture
