#include "Device/View.h"

namespace Device {

using VideoView = View<Device::Output<Media::Video>>;
using AudioView = View<Device::Output<Media::Audio>>;

VideoView::View() = default;
VideoView::~View() = default;

void VideoView::outputChanged(OutputType const* output, OutputType const* before, OutputType const* after)
{
    if (before->playback != after->playback)
        playbackChanged(output);
    if (before->paddingColor != after->paddingColor)
        paddingChanged(output);
    if (before->width != after->width || before->height != after->height)
        geometryChanged(output);
    if (before->fullScreen != after->fullScreen)
        fullScreenChanged(output);
    if (!before->initialized && after->initialized)
        deviceInitialized(output);
}

void VideoView::playbackChanged(OutputType const*)
{
    playbackChanged();
}

void VideoView::paddingChanged(OutputType const*)
{
    paddingChanged();
}

void VideoView::geometryChanged(OutputType const*)
{
    geometryChanged();
}

void VideoView::fullScreenChanged(OutputType const*)
{
    fullScreenChanged();
}

void VideoView::deviceInitialized(OutputType const*)
{
    deviceInitialized();
}

AudioView::View() = default;
AudioView::~View() = default;

void AudioView::outputChanged(OutputType const* output, OutputType const* before, OutputType const* after)
{
    if (before->playback != after->playback)
        playbackChanged(output);
    // Plain inequality on purpose: a NaN volume reports a change every time.
    if (before->volume != after->volume)
        volumeChanged(output);
}

void AudioView::playbackChanged(OutputType const*)
{
    playbackChanged();
}

void AudioView::volumeChanged(OutputType const*)
{
    volumeChanged();
}

} // namespace Device
