#pragma once

namespace Vorlix::Proc {

// Transcoding error codes (ErrorTranscodingCode) that callers tell apart and show texts for. Other
// failures of the media layer carry the media library's own (negative) codes.
enum TranscodingErrors : int {
    // No implementation of a codec can be used.
    CodecUnavailable = 10,
    // No more space left on the device.
    NoSpaceLeft = 22,
    // The output file cannot be created.
    OutputNotCreatable = 33,
};

} // namespace Vorlix::Proc
