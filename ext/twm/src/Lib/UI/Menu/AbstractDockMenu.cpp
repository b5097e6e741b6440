#include "UI/Menu/AbstractDockMenu.h"

#include <UI/ActionsController/ActionsController.h>

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::UI {

AbstractDockMenu::AbstractDockMenu(const std::shared_ptr<ActionsController::ActionsController>& actionsController)
    : m_actionsController(actionsController)
    , m_menu(std::make_unique<QMenu>())
{ }

AbstractDockMenu::~AbstractDockMenu() = default;

QMenu* AbstractDockMenu::GetMenuData() const
{
    return m_menu.get();
}

QAction* AbstractDockMenu::GetActionById(const QString& id) const
{
    return m_actionsController->GetActionById(id);
}

const std::shared_ptr<ActionsController::ActionsController>& AbstractDockMenu::GetActionsController() const
{
    return m_actionsController.get();
}

} // namespace Vorlix::TW::UI
