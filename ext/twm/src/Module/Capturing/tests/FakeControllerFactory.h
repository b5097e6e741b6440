#pragma once

#include "FakeLookAndFeel.h"

#include <Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h>
#include <Module/Capturing/UI/Controller/IControllerFactory.h>
#include <Module/Capturing/UI/CountdownWindow/CountdownWindow.h>
#include <Module/Capturing/UI/Menu/CaptureModuleActions.h>
#include <Module/Capturing/UI/Menu/VideoPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoPanelTrayMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h>
#include <Module/Capturing/UI/VideoPanel/VideoPanel.h>
#include <Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h>
#include <Service/AreaSelector/UI/InfoLabel.h>

#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>

#include <libApplication/CustomizationManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <map>
#include <memory>
#include <string>

namespace CapturingTest {

namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
using Vorlix::TW::UI::ActionsController::ActionsController;

// Real windows and menus over in-memory settings; counts what it made.
class FakeControllerFactory : public CapturingUi::IControllerFactory
{
public:
    FakeControllerFactory()
    {
        auto contexts = Vorlix::TW::UI::Action::GetCommonActionParameters();
        contexts += Vorlix::TW::UI::Action::GetCaptureCommonParameters();
        contexts += CapturingUi::Action::GetCaptureModuleActionParameters();
        actions->CreateActions(contexts);
    }

    CapturingUi::VideoPanel* CreateVideoPanel() override
    {
        ++created;
        return new CapturingUi::VideoPanel(customization, uiSettings, nullptr);
    }
    CapturingUi::VideoRecordPanel* CreateVideoRecordPanel() override
    {
        ++created;
        return new CapturingUi::VideoRecordPanel(customization, lookAndFeel);
    }
    CapturingUi::CaptureControlPanel* CreateCaptureControlPanel() override
    {
        ++created;
        return new CapturingUi::CaptureControlPanel(nullptr);
    }
    CapturingUi::CountdownWindow* CreateCountdownWindow() override
    {
        ++created;
        return withoutCountdown ? nullptr : new CapturingUi::CountdownWindow(uiSettings, hotkeys, scheduler);
    }
    Vorlix::TW::Service::AreaSelector::InfoLabel* CreateAreaInfoPanel() override
    {
        ++created;
        return new Vorlix::TW::Service::AreaSelector::InfoLabel;
    }

    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureTrayIcon> GetCaptureTrayIcon() override { return trayIcon; }
    std::shared_ptr<Vorlix::Tarnwell::UI::MainMenuBar> GetMainMenuBar() override { return mainMenuBar; }
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureDockMenu> GetCaptureDockMenu() override { return dockMenu; }
    std::shared_ptr<Vorlix::TW::UI::CommonMenuBar> GetVideoPanelMenuBar() override { return panelBar; }
    std::shared_ptr<Vorlix::TW::UI::CommonMenuBar> GetVideoRecordPanelMenuBar() override { return recordBar; }
    std::shared_ptr<ActionsController> GetActionsController() override { return actions; }
    std::shared_ptr<Vorlix::TW::UI::AbstractTrayMenu> CreateVideoPanelTrayMenu() override { return panelTray; }
    std::shared_ptr<Vorlix::TW::UI::AbstractTrayMenu> CreateVideoRecordPanelTrayMenu() override { return recordTray; }
    std::shared_ptr<Vorlix::TW::UI::AbstractDockMenu> CreateVideoPanelDockMenu() override { return panelDock; }
    std::shared_ptr<Vorlix::TW::UI::AbstractDockMenu> CreateVideoRecordPanelDockMenu() override { return recordDock; }

    int created = 0;
    bool withoutCountdown = false;

    std::shared_ptr<Vorlix::App::CustomizationManager> customization
        = std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    std::shared_ptr<FakeLookAndFeel> lookAndFeel = std::make_shared<FakeLookAndFeel>();
    std::shared_ptr<Vorlix::Tarnwell::UiSettings> uiSettings = std::make_shared<Vorlix::Tarnwell::UiSettings>();
    std::shared_ptr<Vorlix::Tarnwell::HotkeySettings> hotkeys = std::make_shared<Vorlix::Tarnwell::HotkeySettings>();
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> scheduler
        = std::make_shared<Vorlix::Tarnwell::SchedulerSettings>();
    std::shared_ptr<Vorlix::Tarnwell::ProductSettings> product = std::make_shared<Vorlix::Tarnwell::ProductSettings>();
    std::shared_ptr<ActionsController> actions = std::make_shared<ActionsController>(customization);
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureTrayIcon> trayIcon
        = std::make_shared<Vorlix::Tarnwell::UI::CaptureTrayIcon>(customization);
    std::shared_ptr<Vorlix::Tarnwell::UI::ParentProvider> parents
        = std::make_shared<Vorlix::Tarnwell::UI::ParentProvider>();
    std::shared_ptr<Vorlix::Tarnwell::UI::MainMenuBar> mainMenuBar
        = std::make_shared<Vorlix::Tarnwell::UI::MainMenuBar>(customization, parents);
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureDockMenu> dockMenu
        = std::make_shared<Vorlix::Tarnwell::UI::CaptureDockMenu>();
    std::shared_ptr<CapturingUi::VideoPanelMenuBar> panelBar
        = std::make_shared<CapturingUi::VideoPanelMenuBar>(actions, product, lookAndFeel);
    std::shared_ptr<CapturingUi::VideoRecordPanelMenuBar> recordBar
        = std::make_shared<CapturingUi::VideoRecordPanelMenuBar>(actions, product, lookAndFeel);
    std::shared_ptr<CapturingUi::VideoPanelTrayMenu> panelTray
        = std::make_shared<CapturingUi::VideoPanelTrayMenu>(actions);
    std::shared_ptr<CapturingUi::VideoRecordPanelTrayMenu> recordTray
        = std::make_shared<CapturingUi::VideoRecordPanelTrayMenu>(actions);
    std::shared_ptr<CapturingUi::VideoPanelDockMenu> panelDock
        = std::make_shared<CapturingUi::VideoPanelDockMenu>(actions);
    std::shared_ptr<CapturingUi::VideoRecordPanelDockMenu> recordDock
        = std::make_shared<CapturingUi::VideoRecordPanelDockMenu>(actions);
};

} // namespace CapturingTest
