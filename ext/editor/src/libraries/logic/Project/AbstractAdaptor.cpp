#include "Project/AbstractAdaptor.h"

namespace Project {

AbstractAdaptor::~AbstractAdaptor() = default;

} // namespace Project
