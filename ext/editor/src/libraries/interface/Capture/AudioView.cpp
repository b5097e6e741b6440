#include "Capture/AudioView.h"

namespace Capture {

void AudioView::audioChanged(Capture::Audio const*, Capture::Audio const* before, Capture::Audio const* after)
{
    if (!before || !after)
        return;
    if (before->state != Audio::Recording && after->state == Audio::Recording)
        captureStarted();
    if (before->state == Audio::Recording && after->state != Audio::Recording)
        captureStopped();
    // A recording that fails is stopped first, then reported.
    if (before->state != Audio::Failed && after->state == Audio::Failed)
        captureErrored();
}

} // namespace Capture
