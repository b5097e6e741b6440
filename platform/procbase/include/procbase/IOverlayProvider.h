#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <procbase/IDataVideo.h>

namespace Vorlix::Proc {

// The part of a frame an overlay picture covers; a picture covers the whole frame unless told.
struct CropInfo
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Draws pictures over the frames of a stream: premultiplied BGRA pictures of the frame's size.
class IOverlayProvider : public virtual IRefCountable
{
public:
    // The picture at `time` (microseconds of the stream) for frames described by `frame`; null when
    // there is nothing to draw. May be called from any processing thread.
    virtual RefPtr<IDataVideo> GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo& crop) = 0;

protected:
    ~IOverlayProvider() override = default;
};

} // namespace Vorlix::Proc
