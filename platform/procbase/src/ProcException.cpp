#include "procbase/ProcException.h"

#include "procbase/CodecFactoryException.h"

namespace Vorlix::Proc {

ProcException::~ProcException() = default;

CodecFactoryException::~CodecFactoryException() = default;

} // namespace Vorlix::Proc
