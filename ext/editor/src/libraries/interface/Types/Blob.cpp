#include "Types/Blob.h"

namespace Types {

Blob::~Blob() = default;

} // namespace Types
