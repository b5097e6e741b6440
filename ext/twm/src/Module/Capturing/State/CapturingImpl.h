#pragma once

// The capturing state's inside, for the state itself and its tests.

#include "Module/Capturing/State/Capturing.h"

#include "Module/Capturing/Preset/Preset.h"

#include <Capture/CaptureController.h>
#include <Capture/CaptureMonitor.h>
#include <Capture/CaptureSettings.h>
#include <Capture/CaptureSource/CaptureSourcePreview.h>
#include <ScreenshotTaker/ScreenshotTaker.h>

#include <corebase/NotNull.h>
#include <corebase/RefCountable.h>
#include <libVQtUtil/FunctorExecutionForwarder.h>

#include <QImage>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace Vorlix::App {
class GlobalHotkey;
}
namespace Vorlix::Tarnwell {
class IBrightloomSource;
template <class I> class CaptureSourcePreview;
} // namespace Vorlix::Tarnwell
namespace Vorlix::TW::Service::AreaSelector {
struct Area;
}
namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Module::Capturing {

class IChecker;
class IPreparer;

// The state's whole logic; the state's private object is this and nothing more.
class CapturingImpl : public QObject
{
public:
    // What the state takes from the module's factory, as functions so that the state can be driven alone.
    struct Makers
    {
        std::function<std::unique_ptr<IChecker>()> checker;
        std::function<std::unique_ptr<IPreparer>()> preparer;
        // Tray, dock, the recording panel's menu bar; the stop action is switched by the state itself.
        std::function<void(bool)> menus;
        // Whether a tray icon can bring a minimised recording panel back; without one the panel stays up.
        std::function<bool()> trayShown;
    };

    enum InitializeMode : int {
        Default = 0,
        WithoutCamera = 1,
        RetryVideo = 2,
    };
    enum InitializeResult : int {
        Ready = 0,
        Retry = 2,
        RetryWithoutCamera = 5,
        Failed = 10,
    };

    class CaptureObserver : public Tarnwell::CaptureControllerObserver, public Tarnwell::ICaptureMonitorObserver
    {
    public:
        explicit CaptureObserver(CapturingImpl* owner);

        void AfterCaptureStopped(std::shared_ptr<Tarnwell::IProject> const&) override { }
        void OnCaptureError(std::exception_ptr const& error) override;
        void OnDeviceDisconnect() override;
        void OnOverflowDrive() override;

        CapturingImpl* owner;
        bool cameraInUse = false;
        Util::FunctorExecutionForwarder forwarder;
    };

    CapturingImpl(Context const* context, std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions,
        BoolLock& captureLock, Makers makers);
    ~CapturingImpl() override;

    void SetUIController(UI::Controller* controller);
    void SetHandler(IHandler* handler);
    bool ActivatePreset(Preset const& preset);

    bool StartCapture(Tarnwell::CaptureSettings const& settings, bool silent);
    bool FailbackOnStartingCapture();
    void StartSelectingArea(std::function<void(bool, Service::AreaSelector::Area const&)> const& callback);
    int InitializeCaptureController(int mode, Tarnwell::CaptureSettings settings, bool silent);
    void StopCapture();
    void InternalStopCapture();
    // Quitting always asks; the cancel button honours a remembered "Always delete".
    void CancelCapture(bool remembered);
    void PauseCapture();
    void ResumeCapture();
    void TogglePauseResume();
    void TakeScreenshot();
    void UpdateCapturingInfo();
    void DisableMenus();
    void EnableMenus();

    void OnCountdownStarted();
    void OnCountdownTimeout();
    void OnStartTimer();
    void OnControlsTimer();
    void OnHotkey(App::GlobalHotkey const& hotkey);
    void OnAction(QString const& id);

    // Engine failures reported during a recording, on the GUI thread.
    void OnEngineError(std::exception_ptr const& error);
    void OnCameraLost();
    void OnDiskFull();

    // "%1:%2:%3" of a duration in microseconds; hours may take more than two digits.
    static QString FormatDuration(long long microseconds);
    // The capture's scale: 1 when HiDPI is downscaled or the canvas knows no window under the area.
    static double CaptureScale(bool downscaleHiDpi, Service::DesktopCanvas::Canvas const* canvas, QRect const& area);

    void SetUiState(int state);

    Context const* context;
    Tarnwell::CaptureMonitor captureMonitor;
    Tarnwell::CaptureSettings captureSettings;
    UI::Controller* uiController = nullptr;
    QTimer infoTimer;
    QTimer startTimer;
    QTimer controlsTimer;
    Tarnwell::ScreenshotTaker screenshotTaker;
    IHandler* handler = nullptr;
    NotNull<std::shared_ptr<TW::UI::ActionsController::ActionsController>> actionsController;
    QMap<QString, std::function<void()>> actionsForwader;
    CaptureObserver captureObserver;
    bool screenshotInProgress = false;
    BoolLock& captureLock;

    Makers makers;
    // From a successful initialization to the stop or cancel: a second stop of the same recording does nothing.
    bool recording = false;
    RefPtr<Tarnwell::CaptureSourcePreview<Tarnwell::IBrightloomSource>> cameraPreview;
    // Where screenshots are saved; tests give their own.
    std::function<QImage(QRect const&)> grabScreen;
    // Told every UI state the state reports (tests).
    std::function<void(int)> stateReported;
};

} // namespace Vorlix::TW::Module::Capturing
