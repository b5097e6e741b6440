#pragma once

#include <corebase/Exception.h>

namespace Vorlix::Proc {

// Base of the failures of processing objects (streams, filters, analyzers, players).
class ProcException : public Exception
{
public:
    using Exception::Exception;
    ~ProcException() override;
};

} // namespace Vorlix::Proc
