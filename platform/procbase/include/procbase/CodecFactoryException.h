#pragma once

#include <procbase/ProcException.h>
#include <procbase/TranscodingErrors.h>

namespace Vorlix::Proc {

// The codec id text a CodecFactoryException is about.
using ErrorCodecId = boost::error_info<struct TagErrorCodecId, std::string>;

// A codec cannot be used: none of its implementations opens. Carries the transcoding error code and
// a description (CodecUnavailable when no implementation is left to try).
class CodecFactoryException : public ProcException
{
public:
    using ProcException::ProcException;
    ~CodecFactoryException() override;
};

} // namespace Vorlix::Proc
