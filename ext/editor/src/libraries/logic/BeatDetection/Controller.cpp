#include "BeatDetection/Controller.h"

namespace BeatDetection {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace BeatDetection
