#include "Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h"

#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoRecordPanelDockMenu::VideoRecordPanelDockMenu(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController)
    : AbstractDockMenu(actionsController)
{
    QMenu* menu = GetMenuData();
    for (const char* id : {Action::ACTION_STOP_RECORD, Action::ACTION_PAUSE_RECORD, Action::ACTION_RESUME_RECORD}) {
        if (QAction* action = GetActionById(id))
            menu->addAction(action);
    }
    Follow(GetActionById(Action::ACTION_RESUME_RECORD));
    Follow(GetActionById(Action::ACTION_PAUSE_RECORD));
}

VideoRecordPanelDockMenu::~VideoRecordPanelDockMenu() = default;

void VideoRecordPanelDockMenu::Follow(QAction* action)
{
    if (!action)
        return;
    // Some docks show hidden entries anyway, so a hidden action leaves the menu; a shown one goes to the end.
    connect(action, &QAction::changed, this, [this, action] {
        QMenu* menu = GetMenuData();
        if (action->isVisible())
            menu->addAction(action);
        else
            menu->removeAction(action);
    });
}

} // namespace Vorlix::TW::Module::Capturing::UI
