#include "Editor/Controller.h"

namespace Editor {

Controller::Controller() = default;
Controller::~Controller() = default;

} // namespace Editor
