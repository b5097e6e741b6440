#include "Report/Object.h"

namespace Report {

Object::~Object() = default;

} // namespace Report
