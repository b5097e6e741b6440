#include "procbase/ProcException.h"

#include "procbase/CodecFactoryException.h"
#include "procbase/MuxerException.h"

namespace Vorlix::Proc {

ProcException::~ProcException() = default;

CodecFactoryException::~CodecFactoryException() = default;

MuxerException::~MuxerException() = default;

} // namespace Vorlix::Proc
