#pragma once

#include <memory>

#include "Device/DisplayOverlayImageRequest.h"
#include "Device/View.h"
#include "PubSub/Subscriber.h"

class QWidget;

namespace Device {

// Turns output records into devices: an OpenGL window inside the frame a video output is linked
// to, an audio device for every audio output. Publishes each output's renderer as a link, applies
// background colour, volume and full screen, and draws overlay pictures over the first video output.
class Controller : public Device::View<Device::Output<Media::Video>>,
                   public Device::View<Device::Output<Media::Audio>>,
                   public PubSub::Subscriber<DisplayOverlayImageRequest>
{
public:
    using VideoOutput = Device::Output<Media::Video>;
    using AudioOutput = Device::Output<Media::Audio>;

    class VideoImpl;
    class AudioImpl;

    Controller();
    ~Controller() override;

    void notify(DisplayOverlayImageRequest const& request) override;

    // For inspection: the window container of a video output, the full-screen widget, the volume set
    // on an audio output's device (-1 without a device).
    QWidget* containerOf(VideoOutput const* output) const;
    QWidget* fullScreenWidget() const;
    int volumeOf(AudioOutput const* output) const;

protected:
    void outputAdded(VideoOutput const* output) override;
    void outputChanged(VideoOutput const* output, VideoOutput const* before, VideoOutput const* after) override;
    void outputRemoved(VideoOutput const* output) override;
    void outputAdded(AudioOutput const* output) override;
    void outputChanged(AudioOutput const* output, AudioOutput const* before, AudioOutput const* after) override;
    void outputRemoved(AudioOutput const* output) override;

private:
    friend class VideoImpl;
    std::unique_ptr<VideoImpl> m_video;
    std::unique_ptr<AudioImpl> m_audio;
};

} // namespace Device
