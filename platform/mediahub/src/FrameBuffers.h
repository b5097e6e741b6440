#pragma once

#include "AvCommon.h"

namespace Vorlix::Proc::Av {

// Gives `frame` (format, width and height set) its planes as av_frame_get_buffer(frame, 32) does.
// Large packed pictures take their buffer from a store of recycled ones: a fresh one would be
// mapped and cleared page by page for every frame. False without memory.
bool getBuffers(AVFrame* frame);

} // namespace Vorlix::Proc::Av
