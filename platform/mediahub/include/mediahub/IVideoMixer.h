#pragma once

#include <functional>

#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Draws live overlay streams over a main stream, one output frame per main frame, at its stamps and
// in its picture. An overlay shows its latest frame that began by the main frame's stamp, clipped to
// the picture, source-over at the opacity its function gives for that stamp.
class IVideoMixer : public virtual IStreamVideo
{
public:
    // The opacity of an overlay at a main frame's stamp, 0 (invisible) to 255 (opaque).
    using OpacityFunction = std::function<int(long long timeStampUs)>;

    // Bits of SetFlags: KeepEndedOverlays leaves the last frame of an overlay that has ended in the
    // picture; without it the overlay disappears.
    enum Flags : int { KeepEndedOverlays = 0x1 };
    virtual void SetFlags(int flags) = 0;

    // Overlays are drawn by `layer`, the lowest first, and in the order they were added within one
    // layer. `blend` 0 is source-over, the only mode. Throws Vorlix::InvalidArgumentException for a
    // null stream or a missing opacity function.
    virtual void AddOverlay(
        const RefPtr<IStreamVideo>& overlay, int layer, int x, int y, OpacityFunction opacity, int blend)
        = 0;
    virtual int GetOverlayCount() const = 0;

protected:
    ~IVideoMixer() override = default;
};

} // namespace Vorlix::Proc
