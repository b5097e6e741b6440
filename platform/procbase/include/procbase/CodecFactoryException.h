#pragma once

#include <procbase/ProcException.h>

namespace Vorlix::Proc {

// A codec cannot be used: none of its implementations opens. Carries the transcoding error code and
// a description.
class CodecFactoryException : public ProcException
{
public:
    using ProcException::ProcException;
    ~CodecFactoryException() override;
};

} // namespace Vorlix::Proc
