#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Vorlix::Tarnwell {

// A failure as the user is told of it.
struct ErrorInfo
{
    enum Type : std::int32_t {
        NoDescription = 0,
        CaptureFailure = 1,
        GraphicsCard = 2,
        AudioDevice = 3,
        VideoDevice = 4,
        WebCamera = 5,
        CaptureArea = 6,
        OutputFile = 7,
        Project = 8,
        Codec = 9,
        Other = 10,
    };

    // UTF-8; empty when no text applies.
    std::string description;
    std::int32_t type = NoDescription;
};

// Classifies any failure; never throws for the exception given.
ErrorInfo GetErrorInfoFromException(std::exception_ptr error);

} // namespace Vorlix::Tarnwell
