#include "procbase/FilterException.h"

namespace Vorlix::Proc {

FilterException::~FilterException() = default;

} // namespace Vorlix::Proc
