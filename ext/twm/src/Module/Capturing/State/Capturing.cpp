#include "Module/Capturing/State/CapturingImpl.h"
#include "Module/Capturing/State/ScreenshotFile.h"

#include "Module/Capturing/Context.h"
#include "Module/Capturing/Executer/Checker/IChecker.h"
#include "Module/Capturing/Executer/Checker/IPreparer.h"
#include "Module/Capturing/Factory.h"
#include "Module/Capturing/IHandler.h"
#include "Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h"
#include "Module/Capturing/UI/Controller/Controller.h"
#include "Module/Capturing/UI/CountdownWindow/CountdownWindow.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"

#include <AudioControl/ProvidersFromSettings.h>
#include <Capture/CaptureSource/CaptureSourcePreview.h>
#include <Capture/CaptureSource/CaptureSourceRegistry.h>
#include <Capture/ErrorInfo.h>
#include <Capture/IProjectManager.h>
#include <Capture/Messages/Messages.h>
#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <Service/AreaSelector/Area.h>
#include <Service/AreaSelector/ISelector.h>
#include <Service/AreaSelector/UI/InfoLabel.h>
#include <Service/DesktopCanvas/Canvas.h>
#include <Service/ScreenPrompt/ScreenPromptManager.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/Menu/CommonMenuBar.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/WindowUtil.h>

#include <appactions/ExternalStimulus.h>
#include <corebase/BoolLock.h>
#include <corebase/ValueGuard.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ConfirmationAlertBox.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWApp/IPowerManager.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>
#include <libTWHotkey/GlobalHotkey.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libVQtUtil/FileSystemQueries.h>
#include <libVQtUtil/Formatting.h>
#include <procbase/CodecFactoryException.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace Vorlix::TW::Module::Capturing {

namespace {

using Tarnwell::CaptureSettings;
using ControllerState = UI::Controller::State;

QString Tr(char const* text)
{
    return QCoreApplication::translate("CaptureControllerWrapper", text);
}

constexpr Qt::WindowFlags BoxFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
constexpr long long DiskThreshold = 100'000'000;
constexpr int StartDelayMs = 300;
constexpr int ControlsDelayMs = 1300;

std::string Utf8(QString const& text)
{
    return text.toUtf8().toStdString();
}

// The reports' log lines, named after the observer that hears them.
constexpr char EngineErrorLine[]
    = "auto Vorlix::TW::Module::Capturing::Capturing::Impl::CaptureObserver::OnCaptureError("
      "const std::exception_ptr &)::(anonymous class)::operator()() const";
constexpr char DeviceLostLine[] = "auto Vorlix::TW::Module::Capturing::Capturing::Impl::CaptureObserver::"
                                  "OnDeviceDisconnect()::(anonymous class)::operator()() const";
constexpr char DiskFullLine[]
    = "virtual void Vorlix::TW::Module::Capturing::Capturing::Impl::CaptureObserver::OnOverflowDrive()";

} // namespace

// --- observer ---------------------------------------------------------------------------------------------------

CapturingImpl::CaptureObserver::CaptureObserver(CapturingImpl* owner)
    : owner(owner)
{ }

void CapturingImpl::CaptureObserver::OnCaptureError(std::exception_ptr const& error)
{
    CapturingImpl* impl = owner;
    forwarder.Forward([impl, error] { impl->OnEngineError(error); });
}

void CapturingImpl::CaptureObserver::OnDeviceDisconnect()
{
    CapturingImpl* impl = owner;
    forwarder.Forward([impl] { impl->OnCameraLost(); });
}

void CapturingImpl::CaptureObserver::OnOverflowDrive()
{
    owner->OnDiskFull();
}

// --- construction -----------------------------------------------------------------------------------------------

CapturingImpl::CapturingImpl(Context const* context,
    std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions, BoolLock& captureLock, Makers makers)
    : context(context)
    , captureMonitor(context->deviceMonitor, Tarnwell::BasicSize<long long, std::ratio<1, 1>>(DiskThreshold))
    , actionsController(actions)
    , captureObserver(this)
    , captureLock(captureLock)
    , makers(std::move(makers))
{
    actionsForwader.insert(TW::UI::Action::ACTION_SHOW_ACTIVE_WINDOW, [this] {
        if (uiController)
            TW::UI::Util::ShowRaisedWindow(uiController->GetVideoRecordPanel());
    });
    actionsForwader.insert(TW::UI::Action::ACTION_QUIT, [this] { CancelCapture(false); });
    actionsForwader.insert(UI::Action::ACTION_STOP_RECORD, [this] { StopCapture(); });
    actionsForwader.insert(UI::Action::ACTION_PAUSE_RECORD, [this] { TogglePauseResume(); });
    actionsForwader.insert(UI::Action::ACTION_RESUME_RECORD, [this] { TogglePauseResume(); });
    actionsForwader.insert(UI::Action::ACTION_SAVE_SCREENSHOT, [this] { TakeScreenshot(); });

    grabScreen = [this](QRect const& rect) { return screenshotTaker.TakeScreenshot(rect); };

    startTimer.setSingleShot(true);
    controlsTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early: the engine and the controls keep their 300 and 1300 ms.
    startTimer.setTimerType(Qt::PreciseTimer);
    controlsTimer.setTimerType(Qt::PreciseTimer);
    infoTimer.setInterval(1000);
    connect(&infoTimer, &QTimer::timeout, this, [this] { UpdateCapturingInfo(); });

    captureMonitor.RegisterEventHandler(&captureObserver);
    context->captureController->RegisterEventHandler(&captureObserver);
    context->externalStimulusHandler->RegisterActionHandler(this, [this](ExternalStimulus::Action const& action) {
        if (action.GetId() == "RECORD_SCHEDULE" && handler)
            handler->OnExternalStimulusRecordShedule();
    });

    connect(&startTimer, &QTimer::timeout, this, [this] { OnStartTimer(); });
    connect(&controlsTimer, &QTimer::timeout, this, [this] { OnControlsTimer(); });
}

CapturingImpl::~CapturingImpl()
{
    captureMonitor.UnregisterEventHandler(&captureObserver);
    context->captureController->UnregisterEventHandler(&captureObserver);
    if (cameraPreview && uiController && uiController->GetVideoRecordPanel())
        cameraPreview->UnregisterEventHandler(uiController->GetVideoRecordPanel());
    cameraPreview.reset();
    if (uiController && uiController->GetVideoRecordPanel())
        context->parentProvider->RemoveParent(uiController->GetVideoRecordPanel());
    context->externalStimulusHandler->ClearBusy();
    context->externalStimulusHandler->UnregisterActionHandler(this);
}

// --- wiring -----------------------------------------------------------------------------------------------------

void CapturingImpl::SetUIController(UI::Controller* controller)
{
    uiController = controller;
    if (!uiController)
        return;
    // The state is the context: the window may outlive it.
    if (UI::CountdownWindow* countdown = uiController->GetCountdownWindow()) {
        connect(
            countdown, &UI::CountdownWindow::Started, this, [this] { OnCountdownStarted(); }, Qt::DirectConnection);
        connect(
            countdown, &UI::CountdownWindow::Timeout, this, [this] { OnCountdownTimeout(); }, Qt::DirectConnection);
    }
}

void CapturingImpl::SetHandler(IHandler* newHandler)
{
    handler = newHandler;
    if (!uiController)
        return;

    if (UI::VideoRecordPanel* panel = uiController->GetVideoRecordPanel()) {
        connect(panel, &UI::VideoRecordPanel::DeleteCurrentProject, this, [this] { CancelCapture(true); });
        connect(panel, &UI::VideoRecordPanel::StopCapture, this, [this] { StopCapture(); });
        connect(panel, &UI::VideoRecordPanel::CloseRequest, this, [this] { CancelCapture(false); });
        connect(panel, &UI::VideoRecordPanel::PauseResumeCapture, this, [this] { TogglePauseResume(); });
    }
    if (UI::CaptureControlPanel* panel = uiController->GetCaptureControlPanel()) {
        connect(panel, &UI::CaptureControlPanel::PauseRequested, this, [this] { PauseCapture(); });
        connect(panel, &UI::CaptureControlPanel::ResumeRequested, this, [this] { ResumeCapture(); });
        connect(panel, &UI::CaptureControlPanel::StopRequested, this, [this] { StopCapture(); });
        connect(panel, &UI::CaptureControlPanel::ScreenshotRequested, this, [this] { TakeScreenshot(); });
    }

    uiController->SetConnectOnActivateCapturing([this] {
        return connect(actionsController.get().get(), &TW::UI::ActionsController::ActionsController::ActionTriggered,
            this, [this](QString const& id) { OnAction(id); });
    });
    // The state is the context, not the manager: the route must not outlive the state.
    uiController->SetConnectsGlobalHokeysOnCapturing([this] {
        return connect(
            context->globalHotkeyManager.get(), &Tarnwell::GlobalHotkeyManager::HotkeyTriggered, this,
            [this](App::GlobalHotkey const& hotkey) { OnHotkey(hotkey); }, Qt::DirectConnection);
    });
}

void CapturingImpl::OnAction(QString const& id)
{
    const auto found = actionsForwader.constFind(id);
    if (found != actionsForwader.constEnd())
        found.value()();
}

void CapturingImpl::OnHotkey(App::GlobalHotkey const& hotkey)
{
    const QString id = hotkey.GetId();
    if (id == TW::Hotkey::CAPTURE_START_STOP)
        StopCapture();
    else if (id == TW::Hotkey::TAKE_SCREENSHOT)
        TakeScreenshot();
    else if (id == TW::Hotkey::CAPTURE_PAUSE_RESUME)
        TogglePauseResume();
}

void CapturingImpl::SetUiState(int state)
{
    if (stateReported)
        stateReported(state);
    if (uiController)
        uiController->SetState(ControllerState {state});
}

// --- activation -------------------------------------------------------------------------------------------------

bool CapturingImpl::ActivatePreset(Preset const& preset)
{
    SetUiState(ControllerState::CapturingActivated);

    const bool silent = preset.IsSilent();
    const Preset::Area area = preset.GetArea();
    CaptureSettings settings = preset.GetCaptureSettings();

    if (area.flags & Preset::Area::UseRect) {
        const QRect rect = area.rect;
        context->areaSelector->RequestArea(rect, [rect](QRect const&, QRect const&) { return rect; });
        settings.area = rect;
        if (StartCapture(settings, silent))
            return true;
        return FailbackOnStartingCapture();
    }
    if (!(area.flags & Preset::Area::SelectRegion))
        return false;

    // The selector and the prompt keep these; the state may be gone when they call.
    const QPointer<CapturingImpl> self(this);
    auto onSelected = [this, self, settings, silent](bool ok, Service::AreaSelector::Area const& selected) mutable {
        if (!self)
            return;
        context->areaSelector->SetVisible(false);
        context->externalStimulusHandler->ClearBusy();
        context->externalStimulusHandler->EndBusyA();
        context->externalStimulusHandler->EndBusyB();
        if (!ok) {
            if (handler)
                handler->CloseRequest();
            return;
        }
        settings.area = selected.rect;
        if (!StartCapture(settings, silent))
            FailbackOnStartingCapture();
    };
    context->externalStimulusHandler->BeginBusyA();
    context->externalStimulusHandler->BeginBusyB();
    auto select = [this, self, onSelected] {
        if (self)
            StartSelectingArea(onSelected);
    };
    if ((area.flags & Preset::Area::PromptBeforeSelection) && context->screenPromptManager)
        context->screenPromptManager->Show(Service::ScreenPrompt::ScreenPromptManager::AreaSelection, select);
    else
        select();
    return true;
}

void CapturingImpl::StartSelectingArea(std::function<void(bool, Service::AreaSelector::Area const&)> const& callback)
{
    context->areaSelector->SetFreeze(false, false);
    context->areaSelector->SetVisible(true);
    context->areaSelector->StartSelectArea(callback);
    if (uiController && uiController->GetAreaInfoPanel())
        uiController->GetAreaInfoPanel()->show();
}

// --- start ------------------------------------------------------------------------------------------------------

bool CapturingImpl::StartCapture(CaptureSettings const& settings, bool silent)
{
    context->externalStimulusHandler->BeginBusyA();
    context->externalStimulusHandler->BeginBusyB();
    context->globalHotkeyManager->DisableHotkeys();

    if (!silent && makers.checker) {
        std::unique_ptr<IChecker> checker = makers.checker();
        if (checker && !checker->Check()) {
            context->globalHotkeyManager->EnableHotkeys();
            return false;
        }
    }
    std::unique_ptr<IPreparer> preparer = makers.preparer ? makers.preparer() : nullptr;
    if (preparer && !preparer->Activate()) {
        context->globalHotkeyManager->EnableHotkeys();
        return false;
    }

    int mode = Default;
    int result = Failed;
    for (;;) {
        result = InitializeCaptureController(mode, settings, silent);
        if (result == Retry && !(mode & RetryVideo))
            mode |= RetryVideo;
        else if (result == RetryWithoutCamera && !(mode & WithoutCamera))
            mode |= WithoutCamera;
        else
            break;
    }
    if (result != Ready) {
        context->globalHotkeyManager->EnableHotkeys();
        return false;
    }

    recording = true;
    const QRect area = context->areaSelector->GetSelectedArea().rect;
    const long long x = (static_cast<long long>(area.left()) + area.right()) / 2;
    const long long y = (static_cast<long long>(area.top()) + area.bottom()) / 2;
    if (uiController)
        uiController->StartCountdonw(QPoint(static_cast<int>(x), static_cast<int>(y)));
    context->powerManager->DisableSleep();
    SetUiState(context->uiSettings->IsShowCountdownWindow() ? ControllerState::CountdownStarted
                                                            : ControllerState::CaptureStarted);
    return true;
}

bool CapturingImpl::FailbackOnStartingCapture()
{
    SetUiState(ControllerState::ConfiguringReady);
    context->areaSelector->SetFreeze(false, false);
    context->areaSelector->SetBlinkingEnabled(false);
    context->areaSelector->SetVisible(true);
    captureLock.Unlock();
    if (uiController && uiController->GetVideoPanel()) {
        context->parentProvider->PushParent(uiController->GetVideoPanel());
        uiController->GetVideoPanel()->show();
    }
    context->externalStimulusHandler->EndBusyA();
    context->externalStimulusHandler->EndBusyB();
    return false;
}

int CapturingImpl::InitializeCaptureController(int mode, CaptureSettings settings, bool silent)
{
    const auto video
        = context->captureSettingsController ? context->captureSettingsController->GetVideoSettings() : nullptr;
    const double scale
        = CaptureScale(video && video->IsDownscaleHiDPIEnabled(), context->areaSelector->GetCanvas(), settings.area);

    std::vector<Tarnwell::Provider> inputs
        = Tarnwell::CreateProvidersFromSettings(settings, context->audioController, context->deviceMonitor, scale);
    if (mode & WithoutCamera) {
        inputs.erase(std::remove_if(inputs.begin(), inputs.end(),
                         [](Tarnwell::Provider const& input) { return input.type == Tarnwell::DeviceType::WebCamera; }),
            inputs.end());
    }

    QWidget* parent = context->parentProvider->GetParent();
    auto errorBox = [parent](QString const& text) {
        App::AlertBox box(1, Tr("Error!"), text, QMessageBox::NoButton, parent, BoxFlags);
        box.Exec();
    };

    try {
        context->projectManager->CreateProject(ioPath(Utf8(context->pathsSettings->GetResultsFolderPath())));
    } catch (Tarnwell::IProject::ProjectAlreadyExistsException const& error) {
        errorBox(
            Tr("The project %1 already exists").arg(QString::fromStdString(error.GetPath().string()).toHtmlEscaped()));
        return Failed;
    } catch (Tarnwell::IProject::CanNotCreateDirForProjectException const&) {
        errorBox(Tr("Can't create a directory to save a project"));
        return Failed;
    } catch (Tarnwell::IProject::CanNotCreateProjectFileException const&) {
        errorBox(Tarnwell::Messages::GetInvalidDestinationPathMessage());
        return Failed;
    }

    try {
        const std::shared_ptr<Tarnwell::IProject> project = context->projectManager->GetCurrentProject();
        LOG(INFO) << "Initializing the capture with:\n" << settings;
        context->captureController->Initialize(project, settings, inputs);
        captureMonitor.StartMonitoring(inputs, project ? project->GetPath() : ioPath());
        captureSettings = settings;
        return Ready;
    } catch (Tarnwell::ICaptureControllerEx::InitException const&) {
        // Nothing was recorded into it; kept, its folder would take the retry's name within the same second.
        context->projectManager->CloseCurrentProject(true);
        const Tarnwell::ErrorInfo info = Tarnwell::GetErrorInfoFromException(std::current_exception());
        const QString text = QString::fromStdString(info.description);
        // Each retry is tried once: a second failure of the same kind is a failure.
        if (info.type == Tarnwell::ErrorInfo::GraphicsCard && !(mode & RetryVideo))
            return Retry;
        if (info.type == Tarnwell::ErrorInfo::WebCamera && !(mode & WithoutCamera)) {
            if (silent)
                return RetryWithoutCamera;
            App::AlertBox box(1, QString(), text, QMessageBox::Yes | QMessageBox::No, parent, BoxFlags);
            box.button(QMessageBox::Yes)->setText(Tr("Continue Without Camera"));
            box.button(QMessageBox::No)->setText(Tr("Stop Capture"));
            box.SetWidth(450);
            return box.Exec() == QMessageBox::Yes ? RetryWithoutCamera : Failed;
        }
        errorBox(text);
        return Failed;
    } catch (Proc::CodecFactoryException const& error) {
        LOG(ERROR) << "Failed to created encoder, error info: " << boost::diagnostic_information(error);
        context->projectManager->CloseCurrentProject(true);
        return Failed;
    }
}

// --- countdown and the recording's first second -----------------------------------------------------------------

void CapturingImpl::OnCountdownStarted()
{
    context->areaSelector->SetFreeze(true, false);
    context->areaSelector->SetBlinkingEnabled(false);
    context->areaSelector->SetVisible(true);
    if (uiController && uiController->GetAreaInfoPanel())
        uiController->GetAreaInfoPanel()->hide();

    UI::VideoRecordPanel* recordPanel = uiController ? uiController->GetVideoRecordPanel() : nullptr;
    cameraPreview = context->captureController->GetCaptureSourceRegistry()
                        .GetSource<Tarnwell::CaptureSourcePreview<Tarnwell::IBrightloomSource>>("WEBCAMERA");
    if (cameraPreview && recordPanel)
        cameraPreview->RegisterEventHandler(recordPanel);

    const auto project = context->projectManager->GetCurrentProject();
    const long long freeSpace = project ? Util::GetAvailableDiskSpace(project->GetPath()) : 0;
    if (recordPanel) {
        recordPanel->BeforeCapture(captureSettings.audio.sysEn, !captureSettings.audio.uids.isEmpty(),
            captureSettings.webCamera.enabled, freeSpace);
        recordPanel->EnableStopButton(false);
    }
    captureObserver.cameraInUse = captureSettings.webCamera.enabled;

    if (UI::CaptureControlPanel* control = uiController ? uiController->GetCaptureControlPanel() : nullptr) {
        control->EnableStopButton(false);
        control->SetMode(UI::CaptureControlPanel::Mode::Preparing);
        control->show();
        QRect area = context->areaSelector->GetSelectedArea().rect;
        if (Service::DesktopCanvas::Canvas* canvas = context->areaSelector->GetCanvas())
            area = canvas->MapFromGlobal(area);
        if (!context->uiSettings->IsShowPanelDurationAndSize() || control->geometry().intersects(area))
            control->setVisible(false);
    }
}

void CapturingImpl::OnCountdownTimeout()
{
    SetUiState(ControllerState::CaptureStarted);
    context->areaSelector->SetBlinkingEnabled(true);
    if (!uiController)
        return;
    if (UI::VideoPanel* panel = uiController->GetVideoPanel()) {
        panel->hide();
        context->parentProvider->RemoveParent(panel);
    }
    if (UI::VideoRecordPanel* panel = uiController->GetVideoRecordPanel()) {
        panel->setEnabled(false);
        panel->show();
        context->parentProvider->PushParent(panel);
        context->windowPositionHelper->UpdatePreviousPosition(panel);
        // Without a tray nothing would bring a minimised panel back, and with it the only way to stop.
        const bool trayShown = makers.trayShown && makers.trayShown();
        if (trayShown && context->areaSelector->GetSelectedArea().rect.intersects(panel->frameGeometry()))
            panel->showMinimized();
    }
    if (UI::CaptureControlPanel* control = uiController->GetCaptureControlPanel())
        control->SetMode(UI::CaptureControlPanel::Mode::Capturing);
    startTimer.start(StartDelayMs);
    controlsTimer.start(ControlsDelayMs);
}

void CapturingImpl::OnStartTimer()
{
    DisableMenus();
    try {
        context->captureController->StartCapture();
    } catch (...) {
        // The recording never began: no pause, the box, then the stop hands on what there is.
        LOG(WARNING) << "The capture did not start: " << boost::current_exception_diagnostic_information();
        const Tarnwell::ErrorInfo info = Tarnwell::GetErrorInfoFromException(std::current_exception());
        App::AlertBox box(1, QString(), QString::fromStdString(info.description), QMessageBox::Ok,
            context->parentProvider->GetParent(), BoxFlags);
        box.Exec();
        StopCapture();
        return;
    }
    UpdateCapturingInfo();
    infoTimer.start();
    if (uiController && uiController->GetVideoRecordPanel())
        uiController->GetVideoRecordPanel()->setEnabled(true);
}

void CapturingImpl::OnControlsTimer()
{
    EnableMenus();
    context->globalHotkeyManager->EnableHotkeys();
    if (!uiController)
        return;
    if (UI::CaptureControlPanel* control = uiController->GetCaptureControlPanel())
        control->EnableStopButton(true);
    if (UI::VideoRecordPanel* panel = uiController->GetVideoRecordPanel())
        panel->EnableStopButton(true);
}

void CapturingImpl::DisableMenus()
{
    if (makers.menus)
        makers.menus(false);
    if (QAction* stop = actionsController->GetActionById(UI::Action::ACTION_STOP_RECORD))
        stop->setEnabled(false);
}

void CapturingImpl::EnableMenus()
{
    if (makers.menus)
        makers.menus(true);
    if (QAction* stop = actionsController->GetActionById(UI::Action::ACTION_STOP_RECORD))
        stop->setEnabled(true);
}

// --- while recording --------------------------------------------------------------------------------------------

QString CapturingImpl::FormatDuration(long long d)
{
    const long long hours = d / 3'600'000'000LL;
    const long long minutes = d / 60'000'000LL - 60 * hours;
    const long long seconds = d / 1'000'000LL - 3600 * hours - 60 * minutes;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

double CapturingImpl::CaptureScale(bool downscaleHiDpi, Service::DesktopCanvas::Canvas const* canvas, QRect const& area)
{
    if (downscaleHiDpi || !canvas)
        return 1.0;
    const double scale = canvas->GetMinScaleFactor(area);
    // The canvas answers 10 for a rectangle off every window: there is no scale to take from it.
    return scale > 0.0 && scale < 10.0 ? scale : 1.0;
}

void CapturingImpl::UpdateCapturingInfo()
{
    if (!context->captureController->IsCapturing())
        return;
    const QString time = FormatDuration(context->captureController->GetCaptureDuration());
    const auto project = context->projectManager->GetCurrentProject();
    const long long size = project ? project->GetSize() : 0;
    if (!uiController)
        return;
    if (UI::VideoRecordPanel* panel = uiController->GetVideoRecordPanel()) {
        panel->SetCaptureTime(time);
        panel->SetCaptureSize(size);
        panel->SetSpaceLeft(project ? Util::GetAvailableDiskSpace(project->GetPath()) : 0);
    }
    UI::CaptureControlPanel* control = uiController->GetCaptureControlPanel();
    if (control && control->isVisible()) {
        control->SetInfo(QStringLiteral("[%1 / %2]")
                             .arg(time,
                                 Util::FormatFileSize(static_cast<unsigned long long>(std::max<long long>(size, 0)), 1,
                                     Util::AutoUnit, 1000)));
    }
}

void CapturingImpl::PauseCapture()
{
    SetUiState(ControllerState::CapturePaused);
    if (uiController && uiController->GetVideoRecordPanel())
        uiController->GetVideoRecordPanel()->SetModePaused();
    if (uiController && uiController->GetCaptureControlPanel())
        uiController->GetCaptureControlPanel()->SetMode(UI::CaptureControlPanel::Mode::Paused);
    context->areaSelector->SetBlinkingEnabled(false);
    context->captureController->PauseCapture();
}

void CapturingImpl::ResumeCapture()
{
    SetUiState(ControllerState::CaptureResumed);
    if (uiController && uiController->GetVideoRecordPanel())
        uiController->GetVideoRecordPanel()->SetModeResumed();
    if (uiController && uiController->GetCaptureControlPanel())
        uiController->GetCaptureControlPanel()->SetMode(UI::CaptureControlPanel::Mode::Capturing);
    context->areaSelector->SetBlinkingEnabled(true);
    context->captureController->ResumeCapture();
}

void CapturingImpl::TogglePauseResume()
{
    if (context->captureController->IsPaused())
        ResumeCapture();
    else
        PauseCapture();
}

void CapturingImpl::TakeScreenshot()
{
    if (screenshotInProgress) {
        LOG(WARNING) << "Trying to take a screenshot while taking another screenshot";
        return;
    }
    // Cleared however the shot ends, a failing grab included.
    const Core::ValueGuard<bool> inProgress(screenshotInProgress, true);
    const QImage image = grabScreen(context->areaSelector->GetSelectedArea().rect);
    if (!image.isNull())
        SaveScreenshot(image, ProposeScreenshotFile(*context->pathsSettings).path, context->parentProvider->GetParent());
}

// --- the end ----------------------------------------------------------------------------------------------------

void CapturingImpl::StopCapture()
{
    // Two error reports, or a report and the user, can both ask to stop one recording.
    if (!recording)
        return;
    SetUiState(ControllerState::CaptureStopped);
    InternalStopCapture();

    if (handler) {
        IHandler* h = handler;
        h->OnCaptureingStopped(
            context->projectManager->GetCurrentProject(), [h] { h->CloseRequest(); },
            [h] { h->OnCaptureingStopped(); });
    }
    // Nothing may have taken the recording or quit: the configuring panel comes back, the lock is free.
    QTimer::singleShot(0, this, [this] {
        if (recording)
            return;
        SetUiState(ControllerState::ConfiguringReady);
        context->areaSelector->SetFreeze(false, false);
        context->areaSelector->SetBlinkingEnabled(false);
        context->areaSelector->SetVisible(true);
        captureLock.Unlock();
        if (uiController && uiController->GetVideoPanel()) {
            context->parentProvider->PushParent(uiController->GetVideoPanel());
            uiController->GetVideoPanel()->show();
        }
    });
}

void CapturingImpl::InternalStopCapture()
{
    recording = false;
    startTimer.stop();
    infoTimer.stop();
    // A recording cut short in its first second must not leave menus and hotkeys off.
    if (controlsTimer.isActive()) {
        controlsTimer.stop();
        EnableMenus();
        context->globalHotkeyManager->EnableHotkeys();
    }

    context->externalStimulusHandler->ClearBusy();
    context->externalStimulusHandler->EndBusyA();
    context->externalStimulusHandler->EndBusyB();
    context->areaSelector->SetVisible(false);
    UI::VideoRecordPanel* panel = uiController ? uiController->GetVideoRecordPanel() : nullptr;
    if (panel) {
        context->parentProvider->RemoveParent(panel);
        context->windowPositionHelper->UpdatePreviousPosition(panel);
    }
    if (uiController && uiController->GetCaptureControlPanel())
        uiController->GetCaptureControlPanel()->hide();
    if (cameraPreview && panel)
        cameraPreview->UnregisterEventHandler(panel);
    cameraPreview.reset();
    context->captureController->StopCapture();
    TW::UI::Util::HideWindow(panel);
    context->captureController->Cleanup();
    captureMonitor.StopMonitoring();
    context->powerManager->EnableSleep();
    if (makers.preparer) {
        if (std::unique_ptr<IPreparer> preparer = makers.preparer())
            preparer->Deactivate();
    }
}

void CapturingImpl::CancelCapture(bool remembered)
{
    if (!recording)
        return;
    PauseCapture();
    QWidget* panel = uiController ? uiController->GetVideoRecordPanel() : nullptr;
    App::ConfirmationAlertBox box(context->settingsManager, 2, QString(),
        Tr("The recording will be permanently deleted."), QMessageBox::Ok | QMessageBox::Cancel, panel, BoxFlags);
    // Quitting always asks: a remembered choice would throw the recording away unseen.
    if (remembered) {
        box.SetConfirmationId(QStringLiteral("remove_current_recording"));
        box.SetConfirmationText(Tr("Always delete"));
    }
    box.button(QMessageBox::Ok)->setText(Tr("Delete"));
    if (box.Exec() != QMessageBox::Ok) {
        ResumeCapture();
        return;
    }

    context->externalStimulusHandler->BeginBusyC();
    InternalStopCapture();
    if (const auto project = context->projectManager->GetCurrentProject())
        project->Remove(false);
    // Destroys this state: nothing of it is touched afterwards.
    if (handler)
        handler->OnCaptureingCanceled();
}

// --- errors during the recording --------------------------------------------------------------------------------

void CapturingImpl::OnEngineError(std::exception_ptr const& error)
{
    LOG(WARNING) << EngineErrorLine << ": ";
    if (!recording)
        return;
    PauseCapture();
    const Tarnwell::ErrorInfo info = Tarnwell::GetErrorInfoFromException(error);
    App::AlertBox box(1, QString(), QString::fromStdString(info.description), QMessageBox::Ok,
        context->parentProvider->GetParent(), BoxFlags);
    box.Exec();
    StopCapture();
}

void CapturingImpl::OnCameraLost()
{
    LOG(WARNING) << DeviceLostLine << ": ";
    if (!captureObserver.cameraInUse)
        return;
    captureObserver.cameraInUse = false;
    PauseCapture();
    if (uiController && uiController->GetVideoRecordPanel())
        uiController->GetVideoRecordPanel()->SetWebCameraEnabled(false);
    App::AlertBox box(1, QString(), Tr("Long message about camera disconnected"), QMessageBox::Yes | QMessageBox::No,
        context->parentProvider->GetParent(), BoxFlags);
    box.button(QMessageBox::Yes)->setText(Tr("Continue Without Camera"));
    box.button(QMessageBox::No)->setText(Tr("Stop Capture"));
    box.SetWidth(450);
    if (box.Exec() == QMessageBox::Yes)
        ResumeCapture();
    else
        StopCapture();
}

void CapturingImpl::OnDiskFull()
{
    LOG(WARNING) << DiskFullLine << ": ";
    PauseCapture();
    App::AlertBox box(1, QString(),
        Tr("Not enough disk space to continue recording. Free more disk space and try again. Or set a different disk "
           "drive for storing output videos in File Preferences."),
        QMessageBox::Ok, context->parentProvider->GetParent(), BoxFlags);
    box.Exec();
    // Tied to the state: a stop posted to a state that is gone must not run.
    QTimer::singleShot(0, this, [this] { StopCapture(); });
}

class Capturing::Impl : public CapturingImpl
{
public:
    using CapturingImpl::CapturingImpl;
};

// --- the public state -------------------------------------------------------------------------------------------

namespace {

CapturingImpl::Makers MakersOf(Context const* context)
{
    Factory* factory = context ? context->factory : nullptr;
    CapturingImpl::Makers makers;
    if (!factory)
        return makers;
    makers.checker = [factory] { return factory->CreatePrepareCaptureChecker(); };
    makers.preparer = [factory] { return factory->CreateCapturePreparer(); };
    makers.menus = [factory](bool enabled) {
        UI::IControllerFactory* windows = factory;
        if (const auto tray = windows->GetCaptureTrayIcon())
            tray->Enable(enabled);
        if (const auto dock = windows->GetCaptureDockMenu())
            dock->Enable(enabled);
        if (const auto bar = windows->GetVideoRecordPanelMenuBar())
            bar->setEnabled(enabled);
    };
    makers.trayShown = [factory] {
        UI::IControllerFactory* windows = factory;
        const auto tray = windows->GetCaptureTrayIcon();
        return tray && tray->HasDesktopTray();
    };
    return makers;
}

} // namespace

Capturing::Capturing(Context const* context,
    std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions, BoolLock& captureLock)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make(context, actions, captureLock, MakersOf(context)))
{ }

Capturing::~Capturing() = default;

void Capturing::SetUIController(UI::Controller* controller)
{
    m_impl->SetUIController(controller);
}

void Capturing::SetHandler(IHandler* handler)
{
    m_impl->SetHandler(handler);
}

bool Capturing::ActivatePreset(Preset const& preset)
{
    return m_impl->ActivatePreset(preset);
}

void Capturing::StopCapture()
{
    m_impl->StopCapture();
}

} // namespace Vorlix::TW::Module::Capturing
