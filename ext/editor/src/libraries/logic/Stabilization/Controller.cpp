#include "Stabilization/Controller.h"

namespace Stabilization {

Controller::Controller(ICreatorFileStabilizer* factory)
    : m_factory(factory)
{ }

Controller::~Controller() = default;

} // namespace Stabilization
