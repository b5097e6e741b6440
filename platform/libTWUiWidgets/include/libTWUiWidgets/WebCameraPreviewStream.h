#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace boost {
template <class T> class intrusive_ptr;
}
namespace Vorlix::CaptuRE {
class ICaptureDevice;
}

namespace Vorlix::Tarnwell::UI {

class VideoPreviewWidget;

// Streams one camera mode into a preview widget: a capture session of the device, read on a thread of its own,
// each frame shown on the GUI thread. Lives on the GUI thread; frames of a stopped stream are dropped.
class WebCameraPreviewStream : public QObject
{
    Q_OBJECT

public:
    explicit WebCameraPreviewStream(VideoPreviewWidget* preview, QObject* parent = nullptr);
    ~WebCameraPreviewStream() override;

    // Stops the running stream and takes the camera, its mode (by name, "W x H") and rate for the next start.
    // A null device streams nothing.
    void SetDevice(const boost::intrusive_ptr<CaptuRE::ICaptureDevice>& device, const QString& preset, double rate);
    // Opens the camera; a camera that cannot be opened reports WebCameraOpenError.
    void StartStream();
    void StopStream();
    bool IsStreaming() const;

    // Cameras here have no settings window of their own.
    bool IsWebcameraSettingsAvailable() const { return false; }
    void ShowCurrentDeviceSettings() { }

signals:
    // On the GUI thread.
    void WebCameraOpenError();

private:
    class Run;
    void OnOpenFailed(unsigned generation);

    VideoPreviewWidget* m_preview;
    struct Choice;
    std::unique_ptr<Choice> m_choice;
    std::unique_ptr<Run> m_run;
    unsigned m_generation = 0;
};

} // namespace Vorlix::Tarnwell::UI
