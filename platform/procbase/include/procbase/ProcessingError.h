#pragma once

#include <exception>
#include <string>

#include <procbase/ProcException.h>

namespace Vorlix::Proc {

// A processing failure as a value: a description, the transcoding code (0 when none) and the tags
// of the exception it was made from. Copied freely into notifications and results.
class ProcessingError : public ProcException
{
public:
    ProcessingError() = default;
    ProcessingError(std::string description, int code);
    ~ProcessingError() override;

    // The error of any captured exception: a Vorlix::Exception keeps its tags, a std::exception
    // gives its what() text, anything else a generic text. A null pointer gives an empty error.
    static ProcessingError MakeProcessingErrorFromException(std::exception_ptr error);

    int code() const { return transcodingCode(); }
};

} // namespace Vorlix::Proc
