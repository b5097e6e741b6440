#include "Module/Capturing/State/Configuring.h"
#include "Module/Capturing/State/ScreenshotFile.h"

#include "Module/Capturing/AreaMagnetic.h"
#include "Module/Capturing/Context.h"
#include "Module/Capturing/IHandler.h"
#include "Module/Capturing/Preset/Preset.h"
#include "Module/Capturing/SchedulerController.h"
#include "Module/Capturing/UI/Controller/Controller.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"

#include <AudioControl/VolumeSlidersMediator.h>
#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <ScreenshotTaker/ScreenshotTaker.h>
#include <Service/AreaSelector/ISelector.h>
#include <Service/AreaSelector/UI/InfoLabel.h>
#include <Service/DesktopCanvas/ScreenLayout.h>
#include <Service/ScreenPrompt/ScreenPromptManager.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/WindowUtil.h>

#include <corebase/BoolLock.h>
#include <corebase/LogicError.h>
#include <libApplication/AlertBox.h>
#include <libApplication/SettingsWrapper.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUtilCommon/SaveDialog.h>
#include <timekit/SystemClock.h>

#include <glog/logging.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSignalBlocker>

#include <functional>

namespace Vorlix::TW::Module::Capturing {

namespace {

using Service::AreaSelector::Area;
using Tarnwell::TypeRecordKeystrokes;

QRect PrimaryScreenGeometry(Service::DesktopCanvas::Detail::ScreenLayout const& layout)
{
    if (layout.primary >= 0 && layout.primary < layout.screens.size())
        return layout.screens.at(layout.primary);
    return layout.screens.isEmpty() ? QRect() : layout.screens.first();
}

// A rectangle that hangs off the desktop is moved onto the primary screen, or becomes that screen.
QRect ValidateRequestedArea(QRect const& requested, QRect const&)
{
    auto const layout = Service::DesktopCanvas::Detail::CurrentScreenLayout();
    QRegion desktop;
    for (QRect const& screen : layout.screens)
        desktop += screen;
    if ((desktop & requested).boundingRect() == requested)
        return requested;

    QRect const primary = PrimaryScreenGeometry(layout);
    if (primary.width() >= requested.width() && primary.height() >= requested.height()) {
        QRect moved = requested;
        moved.moveCenter(primary.center());
        if (!desktop.contains(moved))
            moved.moveTopLeft(primary.topLeft());
        return moved;
    }
    return primary;
}

} // namespace

class Configuring::Impl : public QObject
{
public:
    Impl(Context const* ctx, std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actionsController,
        Configuring* owner_, BoolLock& lock)
        : context(ctx)
        , scheduler(
              *this, ctx->captureSchedulerSettings, ctx->uiSettings,
              [this]() { return controller ? controller->GetVideoPanel() : nullptr; }, Time::CreateSystemClock())
        , actions(actionsController)
        , owner(owner_)
        , magnetSetting(ctx->settingsManager, AreaMagnetic::AREA_MAGNETIC_SETTINGS_KEY, true)
        , captureLock(lock)
    {
        if (!actions)
            VORLIX_THROW_LOGIC("NotNull can not initialized by null");
        FillActionRoutes();
    }

    ~Impl() override
    {
        if (UI::VideoPanel* panel = Panel())
            context->parentProvider->RemoveParent(panel);
        DeactivateAreaSelector();
    }

    UI::VideoPanel* Panel() const { return controller ? controller->GetVideoPanel() : nullptr; }
    Service::AreaSelector::ISelector& Selector() const { return *context->areaSelector; }
    Tarnwell::IExternalStimulusHandler& Stimuli() const { return *context->externalStimulusHandler; }
    std::shared_ptr<Tarnwell::CaptureCursorSettings> Cursor() const
    {
        return context->captureSettingsController->GetCursorSettings();
    }
    std::shared_ptr<Tarnwell::CaptureKeyboardSettings> Keyboard() const
    {
        return context->captureSettingsController->GetKeyboardSettings();
    }
    QAction* Action(const char* id) const { return actions->GetActionById(QString::fromLatin1(id)); }
    void SetState(int type) const { controller->SetState(UI::Controller::State {type}); }

    static void SetChecked(QAction* action, bool checked)
    {
        if (action)
            action->setChecked(checked);
    }
    static void SetCheckedSilently(QAction* action, bool checked)
    {
        if (!action)
            return;
        QSignalBlocker const blocker(action);
        action->setChecked(checked);
    }

    void LinkVideoPanel()
    {
        UI::VideoPanel* panel = controller->GetVideoPanel();
        QSignalBlocker const blocker(panel);

        auto* mediator = new Tarnwell::VolumeSlidersMediator(
            context->audioController, context->captureSettingsController->GetAudioSettings(), panel);
        panel->ConfigureVolumeSliderVizualizer(*mediator);

        magnet = std::make_unique<AreaMagnetic>(panel, context->settingsManager, context->areaSelector);

        connect(panel, &UI::VideoPanel::CloseRequest, this, [this]() {
            if (saveDialogCloser)
                saveDialogCloser();
            DeactivateAreaSelector();
            // A refused quit leaves the configuring panel up: its area has to come back with it.
            if (handler && !handler->CloseRequest()) {
                Selector().SetVisible(true);
                Selector().SetFreeze(false, false);
            }
        });
        connect(panel, &UI::VideoPanel::StartCapturePushed, this, [this]() { StartCapture(); });
        connect(panel, &UI::VideoPanel::SelectAreaPushed, this, [this]() { SelectArea(); });
        connect(panel, &UI::VideoPanel::RequestAreaChange, this, [this](QRect r) { Selector().RequestArea(r); });
        connect(panel, &UI::VideoPanel::RequestAreaSize, this, [this](QSize s) { Selector().RequestAreaSize(s); });
        connect(panel, &UI::VideoPanel::RequestAreaShift, this, [this](QPoint p) { Selector().RequestAreaShift(p); });
        connect(panel, &UI::VideoPanel::StateChanged, this,
            [this](Qt::WindowStates s) { Selector().SetVisible(!s.testFlag(Qt::WindowMinimized)); });
        connect(panel, &UI::VideoPanel::CameraSettingsPushed, this, [this]() {
            if (handler)
                handler->ShowSettingsDialogPage(IHandler::WebCamera);
        });
        connect(panel, &UI::VideoPanel::TimerSettingsPushed, this, [this]() {
            if (handler)
                handler->ShowSettingsDialogPage(IHandler::TimerOptions);
        });

        if (magnetSetting.Get())
            magnet->Update();
    }

    void UpdateMenu()
    {
        OnRecordTypeChanged(Keyboard()->GetTypeRecordKeystrokes());
        auto const cursor = Cursor();
        SetChecked(Action(UI::Action::ACTION_SHOW_CURSOR), cursor->IsCursorEnabled());
        SetChecked(Action(UI::Action::ACTION_USE_MOUSE_CLICK_SOUND), cursor->IsUseClickSoundsEnabled());
        SetChecked(Action(UI::Action::ACTION_HIGHLIGHT_CLICKS), cursor->IsClicksHighlightEnabled());
        SetChecked(Action(UI::Action::ACTION_HIGHLIGHT_CURSOR), cursor->IsCursorHighlightEnabled());
    }

    void LinkActionController()
    {
        auto const cursor = Cursor();
        auto follow = [this](const char* id) { return [this, id](bool b) { SetCheckedSilently(Action(id), b); }; };
        connect(cursor.get(), &Tarnwell::CaptureCursorSettings::CursorEnabledChanged, this,
            follow(UI::Action::ACTION_SHOW_CURSOR));
        connect(cursor.get(), &Tarnwell::CaptureCursorSettings::UseClickSoundsChanged, this,
            follow(UI::Action::ACTION_USE_MOUSE_CLICK_SOUND));
        connect(cursor.get(), &Tarnwell::CaptureCursorSettings::ClicksHighlightEnabledChanged, this,
            follow(UI::Action::ACTION_HIGHLIGHT_CLICKS));
        connect(cursor.get(), &Tarnwell::CaptureCursorSettings::CursorHighlightEnabledChanged, this,
            follow(UI::Action::ACTION_HIGHLIGHT_CURSOR));
        connect(Keyboard().get(), &Tarnwell::CaptureKeyboardSettings::TypeRecordKeystrokesChanged, this,
            [this](TypeRecordKeystrokes t) { OnRecordTypeChanged(t); });

        controller->SetConnectOnActivateConfiguring([this]() {
            return connect(actions.get(), &TW::UI::ActionsController::ActionsController::ActionTriggered, this,
                [this](QString const& id) {
                    auto const route = actionsForwader.constFind(id);
                    if (route != actionsForwader.constEnd())
                        route.value()(actions->GetActionById(id));
                });
        });
    }

    void LinkGlobalHotkeyManager()
    {
        controller->SetConnectsGlobalHokeysOnConfiguring([this]() {
            Tarnwell::GlobalHotkeyManager* manager = context->globalHotkeyManager.get();
            // The connection lives with the manager, not with this state: a press after the state is gone is
            // dropped here.
            QPointer<Impl> alive(this);
            return connect(
                manager, &Tarnwell::GlobalHotkeyManager::HotkeyTriggered, manager,
                [alive](App::GlobalHotkey const& hotkey) {
                    if (!alive)
                        return;
                    QString const id = hotkey.GetId();
                    if (id == QLatin1String(Hotkey::CAPTURE_START_STOP))
                        alive->StartCapture();
                    else if (id == QLatin1String(Hotkey::TAKE_SCREENSHOT))
                        alive->TakeScreenshot();
                },
                Qt::DirectConnection);
        });
    }

    void FillActionRoutes()
    {
        auto checked = [](QAction* action) { return action && action->isChecked(); };
        auto route = [this](const char* id, std::function<void(QAction*)> f) {
            actionsForwader.insert(QString::fromLatin1(id), std::move(f));
        };
        route(TW::UI::Action::ACTION_SHOW_ACTIVE_WINDOW, [this](QAction*) {
            if (UI::VideoPanel* panel = Panel())
                TW::UI::Util::ShowRaisedWindow(panel);
            Selector().SetVisible(true);
        });
        route(TW::UI::Action::ACTION_QUIT, [this](QAction*) {
            if (handler)
                handler->CloseRequest();
        });
        route(TW::UI::Action::ACTION_START_RECORD, [this](QAction*) { StartCapture(); });
        route(UI::Action::ACTION_SELECT_CAPTURE_AREA, [this](QAction*) { SelectArea(); });
        route(UI::Action::ACTION_RECORD_HOTKEYS, [this, checked](QAction* a) {
            OnRequestRecordTypeChange(checked(a) ? TypeRecordKeystrokes::HotkeysOnly : TypeRecordKeystrokes::None);
        });
        route(UI::Action::ACTION_RECORD_KEYSTROKES, [this, checked](QAction* a) {
            OnRequestRecordTypeChange(checked(a) ? TypeRecordKeystrokes::All : TypeRecordKeystrokes::None);
        });
        route(UI::Action::ACTION_SHOW_CURSOR, [this, checked](QAction* a) { Cursor()->SetCursorEnabled(checked(a)); });
        route(UI::Action::ACTION_USE_MOUSE_CLICK_SOUND,
            [this, checked](QAction* a) { Cursor()->SetUseClickSounds(checked(a)); });
        route(UI::Action::ACTION_HIGHLIGHT_CLICKS,
            [this, checked](QAction* a) { Cursor()->SetClicksHighlightEnabled(checked(a)); });
        route(UI::Action::ACTION_HIGHLIGHT_CURSOR,
            [this, checked](QAction* a) { Cursor()->SetCursorHighlightEnabled(checked(a)); });
        route(UI::Action::ACTION_SAVE_SCREENSHOT, [this](QAction*) { TakeScreenshot(); });
    }

    // The two keystroke actions are one three-way option: at most one of them is checked.
    void OnRecordTypeChanged(TypeRecordKeystrokes type)
    {
        QAction* hotkeys = Action(UI::Action::ACTION_RECORD_HOTKEYS);
        QAction* keystrokes = Action(UI::Action::ACTION_RECORD_KEYSTROKES);
        SetCheckedSilently(hotkeys, false);
        SetCheckedSilently(keystrokes, false);
        if (type == TypeRecordKeystrokes::All)
            SetCheckedSilently(keystrokes, true);
        else if (type == TypeRecordKeystrokes::HotkeysOnly)
            SetCheckedSilently(hotkeys, true);
    }

    void OnRequestRecordTypeChange(TypeRecordKeystrokes type)
    {
        SetCheckedSilently(Action(UI::Action::ACTION_RECORD_HOTKEYS), false);
        SetCheckedSilently(Action(UI::Action::ACTION_RECORD_KEYSTROKES), false);
        Keyboard()->SetTypeRecordKeystrokes(type);
    }

    std::function<void(QWidget*, QPoint const&)> Magnetize()
    {
        return [this](QWidget* widget, QPoint const& point) { MagnetizeVideoPanelToArea(widget, point); };
    }

    void MagnetizeVideoPanelToArea(QWidget*, QPoint const&)
    {
        if (magnet)
            magnet->Update();
    }

    bool ActivatePreset(Preset const& preset)
    {
        SetState(UI::Controller::State::ConfiguringActivated);
        Preset::Area const area = preset.GetArea();
        UI::VideoPanel* panel = Panel();

        if (area.flags & Preset::Area::UseRect) {
            QRect rect = area.rect;
            if (rect.isNull()) {
                rect = QRect(QPoint(0, 0), QPoint(639, 359));
                rect.moveCenter(PrimaryScreenGeometry(Service::DesktopCanvas::Detail::CurrentScreenLayout()).center());
            }
            {
                QSignalBlocker const blocker(panel);
                Selector().RequestArea(rect, &ValidateRequestedArea);
            }
            Selector().SetVisible(true);
            Selector().SetFreeze(false, false);
            context->parentProvider->PushParent(panel);
            panel->showNormal();
            context->windowPositionHelper->UpdatePosition(panel, Magnetize());
            if (auto* info = controller->GetAreaInfoPanel())
                info->show();
            {
                QSignalBlocker const blocker(panel);
                panel->SetSelectedArea(Selector().GetSelectedArea());
            }
            SetState(UI::Controller::State::ConfiguringReady);
            if (preset.IsHidden()) {
                panel->hide();
                Selector().SetVisible(false);
            }
            return true;
        }

        if (area.flags & Preset::Area::SelectRegion) {
            QPointer<Impl> alive(this);
            auto start = [alive]() {
                if (alive)
                    alive->StartSelectingArea([alive](bool ok, Area const&) {
                        if (alive)
                            alive->OnRegionSelected(ok);
                    });
            };
            if (area.flags & Preset::Area::PromptBeforeSelection) {
                Stimuli().BeginBusyB();
                Stimuli().BeginBusyA();
                context->screenPromptManager->Show(Service::ScreenPrompt::ScreenPromptManager::AreaSelection, start);
            } else {
                start();
            }
            return true;
        }
        return false;
    }

    void OnRegionSelected(bool ok)
    {
        if (!ok) {
            if (handler && !handler->CloseRequest())
                LOG(ERROR) << "We can't select area or quit from capturing module. So what do we do now?";
            return;
        }
        SetState(UI::Controller::State::ConfiguringReady);
        UI::VideoPanel* panel = Panel();
        context->parentProvider->PushParent(panel);
        panel->show();
        context->windowPositionHelper->UpdatePosition(panel, Magnetize());
        Stimuli().EndBusyB();
        Stimuli().EndBusyA();
        Stimuli().BeginBusyC();
        Stimuli().EndBusyC();
    }

    void SelectArea()
    {
        SetState(UI::Controller::State::AreaSelectionStarted);
        Selector().SetVisible(false);
        UI::VideoPanel* panel = Panel();
        context->windowPositionHelper->UpdatePreviousPosition(panel);
        context->parentProvider->RemoveParent(panel);
        panel->hide();
        Stimuli().BeginBusyB();
        Stimuli().BeginBusyA();
        QPointer<Impl> alive(this);
        context->screenPromptManager->Show(Service::ScreenPrompt::ScreenPromptManager::AreaSelection, [alive]() {
            if (alive)
                alive->StartSelectingArea([alive](bool, Area const&) {
                    if (alive)
                        alive->OnSelectionFinished();
                });
        });
    }

    // A cancelled selection has restored the earlier area already.
    void OnSelectionFinished()
    {
        SetState(UI::Controller::State::AreaSelectionFinished);
        Selector().SetVisible(true);
        Selector().SetFreeze(false, false);
        UI::VideoPanel* panel = Panel();
        context->parentProvider->PushParent(panel);
        panel->showNormal();
        context->windowPositionHelper->UpdatePosition(panel, Magnetize());
        Stimuli().EndBusyB();
        Stimuli().EndBusyA();
        Stimuli().BeginBusyC();
        Stimuli().EndBusyC();
    }

    void StartSelectingArea(std::function<void(bool, Area const&)> const& callback)
    {
        Selector().SetFreeze(false, false);
        Selector().SetVisible(true);
        Selector().StartSelectArea(callback);
        if (auto* info = controller->GetAreaInfoPanel())
            info->show();
    }

    void DeactivateAreaSelector()
    {
        Selector().SetFreeze(true, false);
        Selector().SetVisible(false);
    }

    void StartCapture()
    {
        if (!captureLock.TryLock()) {
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": "
                         << "SEMAPHORE ALREADY LOCKED";
            return;
        }
        DeactivateAreaSelector();
        context->windowPositionHelper->UpdatePreviousPosition(Panel());

        // Kept here: activating may replace the state's preset or end the state itself.
        std::shared_ptr<PresetAction::IPreset const> const preset = startPreset;
        QPointer<Impl> alive(this);
        bool const started = preset && preset->Activate();
        if (started || !alive)
            return;
        // Nobody took the recording over: without this the lock would refuse every later start.
        LOG(WARNING) << "The start preset could not be activated; back to the configuring panel";
        captureLock.Unlock();
        RestorePanel();
    }

    void RestorePanel()
    {
        SetState(UI::Controller::State::ConfiguringReady);
        if (UI::VideoPanel* panel = Panel()) {
            context->parentProvider->PushParent(panel);
            panel->showNormal();
        }
        Selector().SetVisible(true);
        Selector().SetFreeze(false, false);
    }

    void TakeScreenshot()
    {
        if (screenshotInProgress) {
            LOG(WARNING) << "Trying to take a screenshot while taking another screenshot";
            return;
        }
        screenshotInProgress = true;
        QPointer<Impl> alive(this);
        struct Clear
        {
            QPointer<Impl> const& impl;
            ~Clear()
            {
                if (impl)
                    impl->screenshotInProgress = false;
            }
        } const clear {alive};

        QImage const image = screenshotTaker.TakeScreenshot(Selector().GetSelectedArea().rect);
        if (image.isNull())
            return;

        ScreenshotFile const file = ProposeScreenshotFile(*context->pathsSettings);
        QString path = file.path;

        // The dialog runs its own loop, in which this state may be destroyed: the dialog's closer lives apart.
        auto const closer = std::make_shared<std::function<bool()>>();
        saveDialogCloser = [closer]() { return *closer && (*closer)(); };
        QWidget* const parent = context->parentProvider->GetParent();
        bool const accepted = Tarnwell::GetFileNameForSave(parent, QObject::tr("Save As"),
            QStringLiteral("PNG (*.png);;BMP (*.bmp *.rle *.dib);;JPG (*.jpg *.jpeg *.jpe)"), file.folder, file.base,
            file.extension, *closer,
            path);
        if (!alive)
            return;
        saveDialogCloser = nullptr;
        if (!accepted || path.isEmpty())
            return;
        SaveScreenshot(image, path, context->parentProvider->GetParent());
    }

    Context const* context;
    IHandler* handler = nullptr;
    UI::Controller* controller = nullptr;
    std::shared_ptr<PresetAction::IPreset const> startPreset;
    std::unique_ptr<AreaMagnetic> magnet;
    SchedulerController scheduler;
    std::shared_ptr<TW::UI::ActionsController::ActionsController> actions;
    Configuring* owner;
    Tarnwell::ScreenshotTaker screenshotTaker;
    std::function<bool()> saveDialogCloser;
    App::SettingsWrapper<bool> magnetSetting;
    BoolLock& captureLock;
    QMap<QString, std::function<void(QAction*)>> actionsForwader;
    bool screenshotInProgress = false;
};

Configuring::Configuring(Context const* context,
    std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions, BoolLock& captureLock)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make(context, actions, this, captureLock))
{ }

Configuring::~Configuring()
{
    m_impl->captureLock.Unlock();
    m_impl->context->externalStimulusHandler->ClearBusy();
}

void Configuring::SetUIController(UI::Controller* controller)
{
    m_impl->controller = controller;
}

void Configuring::SetHandlers(IHandler* handler)
{
    m_impl->handler = handler;
    m_impl->LinkVideoPanel();
    m_impl->UpdateMenu();
    m_impl->LinkActionController();
    m_impl->LinkGlobalHotkeyManager();
}

void Configuring::SetStartCapturePreset(std::shared_ptr<PresetAction::IPreset const> const& preset)
{
    m_impl->startPreset = preset;
}

bool Configuring::ActivatePreset(Preset const& preset)
{
    return m_impl->ActivatePreset(preset);
}

} // namespace Vorlix::TW::Module::Capturing
