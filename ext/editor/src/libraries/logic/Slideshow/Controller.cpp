#include "Slideshow/Controller.h"

namespace Slideshow {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Slideshow
