#include "Types/Image.h"

namespace Types {

Image::~Image() = default;

} // namespace Types
