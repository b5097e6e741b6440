#pragma once

#include <procbase/ProcException.h>

namespace Vorlix::Proc {

// Failure of a filter or effect (an operation it does not offer, settings it cannot use).
class FilterException : public ProcException
{
public:
    using ProcException::ProcException;
    ~FilterException() override;
};

} // namespace Vorlix::Proc
