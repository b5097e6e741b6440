#pragma once

#include <procbase/ProcessingError.h>
#include <procbase/TranscodingErrors.h>

namespace Vorlix::Proc {

// Writing a container failed: NoSpaceLeft or OutputNotCreatable, or else the media library's code.
class MuxerException : public ProcessingError
{
public:
    using ProcessingError::ProcessingError;
    ~MuxerException() override;
};

} // namespace Vorlix::Proc
