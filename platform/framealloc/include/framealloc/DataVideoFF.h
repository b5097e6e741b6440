#pragma once

#include <procbase/IDataVideo.h>

namespace Vorlix::Proc {

// Video frames with their own pixel memory.
class DataVideoFF
{
public:
    // A new frame of the pixel format (Vorlix::PixFmt) and size, black, time stamp and duration 0.
    // Throws Vorlix::InvalidArgumentException for a format it cannot lay out.
    static RefPtr<IDataVideo> Create(int pixelFormat, const Conf::FrameInfo& frameInfo);
    static bool IsSupported(int pixelFormat);
};

} // namespace Vorlix::Proc
