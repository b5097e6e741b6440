#include "Types/String.h"

namespace Types {

String::~String() = default;

} // namespace Types
