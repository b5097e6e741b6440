#include "Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h"

#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <UI/Menu/CommonActions.h>

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoRecordPanelTrayMenu::VideoRecordPanelTrayMenu(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController)
    : AbstractTrayMenu(actionsController)
{
    SetMenuData(new QMenu());
    AddActions();
}

VideoRecordPanelTrayMenu::~VideoRecordPanelTrayMenu()
{
    // The tray icon may still be showing the menu; let it go once control is back in the event loop.
    if (QMenu* menu = GetMenuData())
        menu->deleteLater();
}

void VideoRecordPanelTrayMenu::AddActions()
{
    QMenu* menu = GetMenuData();
    AddActionsShowApplication();
    menu->addSeparator();
    AddAction(Action::ACTION_STOP_RECORD);
    AddAction(Action::ACTION_PAUSE_RECORD);
    AddAction(Action::ACTION_RESUME_RECORD);
    AddAction(Action::ACTION_SAVE_SCREENSHOT);
    menu->addSeparator();
    AddAction(Vorlix::TW::UI::Action::ACTION_QUIT);
}

} // namespace Vorlix::TW::Module::Capturing::UI
