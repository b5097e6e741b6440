#include "Module/Capturing/UI/Controller/Controller.h"

#include "Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h"
#include "Module/Capturing/UI/Controller/IControllerFactory.h"
#include "Module/Capturing/UI/CountdownWindow/CountdownWindow.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"
#include "Service/AreaSelector/UI/InfoLabel.h"

#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/AbstractDockMenu.h>
#include <UI/Menu/AbstractTrayMenu.h>
#include <UI/Menu/CommonActions.h>
#include <UI/Menu/CommonMenuBar.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <UI/UtilUI/WindowStickHelper.h>

#include <corebase/NotNull.h>
#include <glog/logging.h>
#include <libTWApp/IStatisticsManager.h>

#include <QAction>
#include <QPointer>
#include <QStringList>

namespace Vorlix::TW::Module::Capturing::UI {

namespace CommonAction = TW::UI::Action;
using TW::UI::ActionsController::ActionsController;

class Controller::Impl
{
public:
    Impl(std::shared_ptr<IControllerFactory> const& factory,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statistics)
        : configuringOnly {CommonAction::ACTION_CHECK_FOR_UPDATES, CommonAction::ACTION_PREFERENCES,
            CommonAction::MENU_LANGUAGE, Action::ACTION_SELECT_CAPTURE_AREA, Action::ACTION_SCHEDULER_PREFERENCES,
            Action::ACTION_OPEN_CAPTURED_FILE, Action::ACTION_OPEN_LIBRARY_FILES}
        , statistics(statistics)
        , factory(factory)
        , videoPanel(this->factory->CreateVideoPanel())
        , videoRecordPanel(this->factory->CreateVideoRecordPanel())
        , captureControlPanel(this->factory->CreateCaptureControlPanel())
        , countdownWindow(this->factory->CreateCountdownWindow())
        , areaInfoPanel(this->factory->CreateAreaInfoPanel())
        , trayIcon(this->factory->GetCaptureTrayIcon())
        , mainMenuBar(this->factory->GetMainMenuBar())
        , dockMenu(this->factory->GetCaptureDockMenu())
        , videoPanelMenuBar(this->factory->GetVideoPanelMenuBar())
        , videoRecordPanelMenuBar(this->factory->GetVideoRecordPanelMenuBar())
        , actionsController(this->factory->GetActionsController())
        , videoPanelTrayMenu(this->factory->CreateVideoPanelTrayMenu())
        , videoRecordPanelTrayMenu(this->factory->CreateVideoRecordPanelTrayMenu())
        , videoPanelDockMenu(this->factory->CreateVideoPanelDockMenu())
        , videoRecordPanelDockMenu(this->factory->CreateVideoRecordPanelDockMenu())
    {
        this->statistics->RegisterWidget(videoPanel.data());
        this->statistics->RegisterWidget(videoRecordPanel.data());
        this->statistics->RegisterWidget(captureControlPanel.data());
        this->statistics->RegisterWidget(countdownWindow.data());
        // Goes with the panels by itself.
        new Tarnwell::UI::Util::WindowStickHelper(videoPanel.data(), videoRecordPanel.data());
    }

    ~Impl()
    {
        if (videoPanel)
            videoPanel->hide();
        if (videoRecordPanel)
            videoRecordPanel->hide();
        DropConnections();
        for (QObject* window : {static_cast<QObject*>(videoPanel.data()),
                 static_cast<QObject*>(videoRecordPanel.data()), static_cast<QObject*>(captureControlPanel.data()),
                 static_cast<QObject*>(countdownWindow.data()), static_cast<QObject*>(areaInfoPanel.data())}) {
            if (window)
                window->deleteLater();
        }
    }

    void EnableMenu(TW::UI::CommonMenuBar& menuBar, TW::UI::AbstractDockMenu& panelDockMenu, bool on)
    {
        menuBar.setEnabled(on);
        mainMenuBar->SetMenu(menuBar.GetMenuData());
        if (on)
            dockMenu->SetDockMenu(panelDockMenu.GetMenuData());
        else
            dockMenu->ResetDockMenu();
        trayIcon->Enable(on);
    }
    void EnableConfiguringMenu(bool on) { EnableMenu(*videoPanelMenuBar, *videoPanelDockMenu, on); }
    void EnableRecordingMenu(bool on) { EnableMenu(*videoRecordPanelMenuBar, *videoRecordPanelDockMenu, on); }

    void DropConnections()
    {
        for (QMetaObject::Connection* handle :
            {&capturingConnections, &configuringConnections, &capturingHotkeys, &configuringHotkeys})
            QObject::disconnect(*handle);
    }
    // A state that has not supplied its routes yet gets none rather than an exception.
    static void Reconnect(QMetaObject::Connection& handle, Connect const& connect)
    {
        handle = connect ? connect() : QMetaObject::Connection();
    }

    void Enable(QStringList const& ids, bool on) { actionsController->EnableActions(ids, on); }
    void Enable(const char* id, bool on) { Enable(QStringList {QString::fromLatin1(id)}, on); }
    void Show(const char* id, bool visible)
    {
        if (QAction* action = actionsController->GetActionById(QString::fromLatin1(id)))
            action->setVisible(visible);
    }
    void ShowPauseHideResume()
    {
        Show(Action::ACTION_PAUSE_RECORD, true);
        Show(Action::ACTION_RESUME_RECORD, false);
    }

    void SetConfiguringReady()
    {
        DropConnections();
        Reconnect(configuringConnections, connectConfiguring);
        Reconnect(configuringHotkeys, connectConfiguringHotkeys);
        trayIcon->SetTrayMenu(videoPanelTrayMenu->GetMenuData());
        EnableConfiguringMenu(true);
        Enable(configuringOnly, true);
        Enable(Action::ACTION_PAUSE_RECORD, false);
        Enable(CommonAction::ACTION_HIDE_ITSELF, true);
        ShowPauseHideResume();
    }
    void SetCaptureStarted()
    {
        DropConnections();
        Reconnect(capturingConnections, connectCapturing);
        Reconnect(capturingHotkeys, connectCapturingHotkeys);
        trayIcon->SetTrayMenu(videoRecordPanelTrayMenu->GetMenuData());
        EnableRecordingMenu(true);
        Enable(configuringOnly, false);
        Enable(Action::ACTION_PAUSE_RECORD, true);
        Enable(CommonAction::ACTION_HIDE_ITSELF, false);
        ShowPauseHideResume();
    }
    void SetCountdownStarted()
    {
        DropConnections();
        trayIcon->SetTrayMenu(videoRecordPanelTrayMenu->GetMenuData());
        EnableRecordingMenu(false);
        Enable(configuringOnly, false);
        Enable(Action::ACTION_PAUSE_RECORD, false);
        Enable(CommonAction::ACTION_HIDE_ITSELF, false);
        ShowPauseHideResume();
    }

    const QStringList configuringOnly;
    NotNull<std::shared_ptr<Tarnwell::Tracking::IStatisticsManager>> statistics;
    NotNull<std::shared_ptr<IControllerFactory>> factory;

    QPointer<VideoPanel> videoPanel;
    QPointer<VideoRecordPanel> videoRecordPanel;
    QPointer<CaptureControlPanel> captureControlPanel;
    QPointer<CountdownWindow> countdownWindow;
    QPointer<Service::AreaSelector::InfoLabel> areaInfoPanel;

    NotNull<std::shared_ptr<Tarnwell::UI::CaptureTrayIcon>> trayIcon;
    NotNull<std::shared_ptr<Tarnwell::UI::MainMenuBar>> mainMenuBar;
    NotNull<std::shared_ptr<Tarnwell::UI::CaptureDockMenu>> dockMenu;
    NotNull<std::shared_ptr<TW::UI::CommonMenuBar>> videoPanelMenuBar;
    NotNull<std::shared_ptr<TW::UI::CommonMenuBar>> videoRecordPanelMenuBar;
    NotNull<std::shared_ptr<ActionsController>> actionsController;
    NotNull<std::shared_ptr<TW::UI::AbstractTrayMenu>> videoPanelTrayMenu;
    NotNull<std::shared_ptr<TW::UI::AbstractTrayMenu>> videoRecordPanelTrayMenu;
    NotNull<std::shared_ptr<TW::UI::AbstractDockMenu>> videoPanelDockMenu;
    NotNull<std::shared_ptr<TW::UI::AbstractDockMenu>> videoRecordPanelDockMenu;

    QMetaObject::Connection capturingConnections;
    QMetaObject::Connection configuringConnections;
    QMetaObject::Connection capturingHotkeys;
    QMetaObject::Connection configuringHotkeys;

    Connect connectConfiguring;
    Connect connectCapturing;
    Connect connectConfiguringHotkeys;
    Connect connectCapturingHotkeys;
};

Controller::Controller(std::shared_ptr<IControllerFactory> const& factory,
    std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statistics)
{
    if (!statistics || !factory)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
    m_impl = std::make_unique<Impl>(factory, statistics);
}

Controller::~Controller() = default;

VideoPanel* Controller::GetVideoPanel() const
{
    return m_impl->videoPanel.data();
}
VideoRecordPanel* Controller::GetVideoRecordPanel() const
{
    return m_impl->videoRecordPanel.data();
}
CaptureControlPanel* Controller::GetCaptureControlPanel() const
{
    return m_impl->captureControlPanel.data();
}
CountdownWindow* Controller::GetCountdownWindow() const
{
    return m_impl->countdownWindow.data();
}
Service::AreaSelector::InfoLabel* Controller::GetAreaInfoPanel() const
{
    return m_impl->areaInfoPanel.data();
}

void Controller::SetState(State const& state)
{
    if (state.type >= State::ConfiguringActivated && state.type <= State::CountdownStarted)
        LOG(INFO) << "UI state " << state.type;
    switch (state.type) {
    case State::ConfiguringActivated:
    case State::CapturingActivated:
    case State::AreaSelectionStarted:
        m_impl->EnableConfiguringMenu(false);
        break;
    case State::AreaSelectionFinished:
        m_impl->EnableConfiguringMenu(true);
        break;
    case State::ConfiguringReady:
    case State::CaptureStopped:
        m_impl->SetConfiguringReady();
        break;
    case State::CaptureStarted:
        m_impl->SetCaptureStarted();
        break;
    case State::CountdownStarted:
        m_impl->SetCountdownStarted();
        break;
    case State::CapturePaused:
        m_impl->Show(Action::ACTION_PAUSE_RECORD, false);
        m_impl->Enable(Action::ACTION_RESUME_RECORD, true);
        m_impl->Show(Action::ACTION_RESUME_RECORD, true);
        break;
    case State::CaptureResumed:
        m_impl->Enable(Action::ACTION_PAUSE_RECORD, true);
        m_impl->ShowPauseHideResume();
        break;
    default:
        break;
    }
}

void Controller::SetConnectOnActivateConfiguring(Connect const& connect)
{
    m_impl->connectConfiguring = connect;
}
void Controller::SetConnectOnActivateCapturing(Connect const& connect)
{
    m_impl->connectCapturing = connect;
}
void Controller::SetConnectsGlobalHokeysOnConfiguring(Connect const& connect)
{
    m_impl->connectConfiguringHotkeys = connect;
}
void Controller::SetConnectsGlobalHokeysOnCapturing(Connect const& connect)
{
    m_impl->connectCapturingHotkeys = connect;
}

void Controller::StartCountdonw(QPoint const& point)
{
    if (m_impl->countdownWindow)
        m_impl->countdownWindow->StartCountdown(point);
}

} // namespace Vorlix::TW::Module::Capturing::UI
