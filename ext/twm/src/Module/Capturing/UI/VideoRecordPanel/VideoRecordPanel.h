#pragma once

#include <Capture/CaptureSource/CaptureSourcePreview.h>

#include <QMainWindow>

#include <memory>
#include <string>

namespace Vorlix::App {
class ICustomizationManager;
class ILookAndFeelManager;
} // namespace Vorlix::App

namespace Vorlix::TW::Module::Capturing::UI {

// The small window shown while a recording runs: duration, recorded and free size, the web camera's preview
// with marks for what is recorded, and cancel, pause/resume and stop. It only reports its buttons; the
// capturing state switches its look through the operations below.
class VideoRecordPanel : public QMainWindow,
                         public Tarnwell::ICaptureSourcePreviewObserver<Proc::IDataVideo>
{
    Q_OBJECT

public:
    // A null customization manager throws std::logic_error.
    VideoRecordPanel(std::shared_ptr<App::ICustomizationManager> const& customization,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent = nullptr);
    ~VideoRecordPanel() override;

    // Starts a new recording's look: zero time and size, the marks of what is recorded, running.
    void BeforeCapture(bool systemAudio, bool microphone, bool webCamera, long long freeSpaceBytes);
    void SetModePaused();
    void SetModeResumed();
    // Off also clears the preview and drops the frames that still arrive.
    void SetWebCameraEnabled(bool enabled);
    void SetCaptureTime(QString const& time);
    void SetCaptureSize(long long bytes);
    void SetSpaceLeft(long long bytes);
    void EnableStopButton(bool enabled);

    // Called on the capture engine's thread for every camera frame.
    void OnRead(std::string const& source, SP<Proc::IDataVideo> const& frame) override;

signals:
    void DeleteCurrentProject();
    void StopCapture();
    void PauseResumeCapture();
    // The window's close button; the window stays open.
    void CloseRequest();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateWindowTitle();

    class UI;
    class Impl;
    std::unique_ptr<UI> m_ui;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing::UI
