#pragma once

#include "Types/ClipInfo.h"

#include <TWIntegration/FormatFile.h>

namespace Core {

// The placement of a recorded stream's clip: its track kind by capture group and the corner and
// size of a picture in picture.
Types::ClipInfo createTrackInfo(Vorlix::Tarnwell::FormatFile::StreamInfo const& info);

} // namespace Core
