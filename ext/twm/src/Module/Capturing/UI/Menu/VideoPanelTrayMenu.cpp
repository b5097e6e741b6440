#include "Module/Capturing/UI/Menu/VideoPanelTrayMenu.h"

#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <UI/Menu/CommonActions.h>

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoPanelTrayMenu::VideoPanelTrayMenu(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController)
    : AbstractTrayMenu(actionsController)
{
    SetMenuData(new QMenu());
    AddActions();
}

VideoPanelTrayMenu::~VideoPanelTrayMenu()
{
    // The tray icon may still be showing the menu; let it go once control is back in the event loop.
    if (QMenu* menu = GetMenuData())
        menu->deleteLater();
}

void VideoPanelTrayMenu::AddActions()
{
    QMenu* menu = GetMenuData();
    const auto add = [this, menu](const char* id) {
        if (QAction* action = GetActionById(id))
            menu->addAction(action);
    };
    AddActionsShowApplication();
    menu->addSeparator();
    add(Vorlix::TW::UI::Action::ACTION_START_RECORD);
    add(Action::ACTION_PAUSE_RECORD);
    add(Action::ACTION_RESUME_RECORD);
    add(Action::ACTION_SAVE_SCREENSHOT);
    menu->addSeparator();
    add(Action::ACTION_OPEN_LIBRARY_FILES);
    menu->addSeparator();
    add(Vorlix::TW::UI::Action::ACTION_QUIT);
}

} // namespace Vorlix::TW::Module::Capturing::UI
