#pragma once

#include "AvCommon.h"

namespace Vorlix::Proc::Av {

// Scales and converts `source` into `target`, whose data, line sizes, size and format say where the
// result goes (it may be a window of a larger picture sharing its buffer). Scalers are kept per
// thread by what they convert, and split large pictures among `threads` threads of their own (0: as
// many as the picture's size calls for). False when the conversion is not possible.
bool scale(const AVFrame& source, AVFrame& target, int flags, int threads = 0);

// A new frame over the same buffers as `frame`, showing its w x h window at (x, y) of a packed format.
FramePtr window(const AVFrame& frame, int x, int y, int w, int h, int bytesPerPixel);

} // namespace Vorlix::Proc::Av
