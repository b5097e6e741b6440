#include "procbase/ProcException.h"

namespace Vorlix::Proc {

ProcException::~ProcException() = default;

} // namespace Vorlix::Proc
