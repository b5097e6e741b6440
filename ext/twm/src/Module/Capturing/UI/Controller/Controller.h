#pragma once

#include <QMetaObject>

#include <functional>
#include <memory>

class QPoint;

namespace Vorlix::Tarnwell::Tracking {
class IStatisticsManager;
}
namespace Vorlix::TW::Service::AreaSelector {
class InfoLabel;
}

namespace Vorlix::TW::Module::Capturing::UI {

class CaptureControlPanel;
class CountdownWindow;
class IControllerFactory;
class VideoPanel;
class VideoRecordPanel;

// Owns the capturing module's windows and switches its menus, tray, dock and actions with the module's UI
// state; remakes the signal routes that the active state supplies. The states show and hide the panels.
// GUI thread only.
class Controller
{
public:
    struct State
    {
        enum Type {
            ConfiguringActivated = 0,
            ConfiguringReady = 1,
            CapturePaused = 2,
            CaptureResumed = 3,
            CapturingActivated = 4,
            CaptureStarted = 5,
            CaptureStopped = 6,
            AreaSelectionStarted = 7,
            AreaSelectionFinished = 8,
            CountdownStarted = 9,
        };
        int type = ConfiguringActivated;
    };

    using Connect = std::function<QMetaObject::Connection()>;

    // Null arguments throw std::logic_error.
    Controller(std::shared_ptr<IControllerFactory> const& factory,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statistics);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Null once the window is gone; never owned by the caller.
    VideoPanel* GetVideoPanel() const;
    VideoRecordPanel* GetVideoRecordPanel() const;
    CaptureControlPanel* GetCaptureControlPanel() const;
    CountdownWindow* GetCountdownWindow() const;
    Service::AreaSelector::InfoLabel* GetAreaInfoPanel() const;

    // Values outside 0..9 do nothing.
    void SetState(State const& state);

    void SetConnectOnActivateConfiguring(Connect const& connect);
    void SetConnectOnActivateCapturing(Connect const& connect);
    void SetConnectsGlobalHokeysOnConfiguring(Connect const& connect);
    void SetConnectsGlobalHokeysOnCapturing(Connect const& connect);

    void StartCountdonw(QPoint const& point);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing::UI
