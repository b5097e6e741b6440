#include "Composition/Child.h"

namespace Composition {

Child::~Child() = default;

} // namespace Composition
