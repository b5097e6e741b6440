#pragma once

#include <memory>

namespace Vorlix::Tarnwell::UI {
class CaptureDockMenu;
class CaptureTrayIcon;
class MainMenuBar;
} // namespace Vorlix::Tarnwell::UI
namespace Vorlix::TW::UI {
class AbstractDockMenu;
class AbstractTrayMenu;
class CommonMenuBar;
namespace ActionsController {
class ActionsController;
}
} // namespace Vorlix::TW::UI
namespace Vorlix::TW::Service::AreaSelector {
class InfoLabel;
}

namespace Vorlix::TW::Module::Capturing::UI {

class CaptureControlPanel;
class CountdownWindow;
class VideoPanel;
class VideoRecordPanel;

// What the UI controller takes from the module's factory. Create* windows are new and owned by the caller;
// Create* menus are new on every call; Get* give objects shared for the module's whole life.
class IControllerFactory
{
public:
    virtual ~IControllerFactory() = default;

    virtual VideoPanel* CreateVideoPanel() = 0;
    virtual VideoRecordPanel* CreateVideoRecordPanel() = 0;
    virtual CaptureControlPanel* CreateCaptureControlPanel() = 0;
    virtual CountdownWindow* CreateCountdownWindow() = 0;
    virtual Service::AreaSelector::InfoLabel* CreateAreaInfoPanel() = 0;

    virtual std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> GetCaptureTrayIcon() = 0;
    virtual std::shared_ptr<Tarnwell::UI::MainMenuBar> GetMainMenuBar() = 0;
    virtual std::shared_ptr<Tarnwell::UI::CaptureDockMenu> GetCaptureDockMenu() = 0;
    virtual std::shared_ptr<TW::UI::CommonMenuBar> GetVideoPanelMenuBar() = 0;
    virtual std::shared_ptr<TW::UI::CommonMenuBar> GetVideoRecordPanelMenuBar() = 0;
    virtual std::shared_ptr<TW::UI::ActionsController::ActionsController> GetActionsController() = 0;

    virtual std::shared_ptr<TW::UI::AbstractTrayMenu> CreateVideoPanelTrayMenu() = 0;
    virtual std::shared_ptr<TW::UI::AbstractTrayMenu> CreateVideoRecordPanelTrayMenu() = 0;
    virtual std::shared_ptr<TW::UI::AbstractDockMenu> CreateVideoPanelDockMenu() = 0;
    virtual std::shared_ptr<TW::UI::AbstractDockMenu> CreateVideoRecordPanelDockMenu() = 0;
};

} // namespace Vorlix::TW::Module::Capturing::UI
