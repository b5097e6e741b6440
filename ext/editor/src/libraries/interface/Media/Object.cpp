#include "Media/Object.h"

namespace Media {

Object::~Object() = default;

} // namespace Media
