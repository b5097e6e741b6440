#include "Module/Capturing/UI/Menu/VideoPanelDockMenu.h"

#include <UI/Menu/CommonActions.h>

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoPanelDockMenu::VideoPanelDockMenu(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController)
    : AbstractDockMenu(actionsController)
{
    if (QAction* start = GetActionById(Vorlix::TW::UI::Action::ACTION_START_RECORD))
        GetMenuData()->addAction(start);
}

VideoPanelDockMenu::~VideoPanelDockMenu() = default;

} // namespace Vorlix::TW::Module::Capturing::UI
