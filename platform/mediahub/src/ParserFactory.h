#pragma once

#include "mediahub/MediaInput.h"

namespace Vorlix::Proc {

// The parser factory of the media core, on the demuxers of the decoder library.
RefPtr<IParserFactory> CreateParserFactory();

} // namespace Vorlix::Proc
