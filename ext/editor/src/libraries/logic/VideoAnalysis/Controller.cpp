#include "VideoAnalysis/Controller.h"

namespace VideoAnalysis {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace VideoAnalysis
