#include "UI/Menu/AbstractTrayMenu.h"

#include "UI/Menu/CommonActions.h"

#include <UI/ActionsController/ActionsController.h>

#include <QAction>
#include <QMenu>

namespace Vorlix::TW::UI {

AbstractTrayMenu::AbstractTrayMenu(const std::shared_ptr<ActionsController::ActionsController>& actionsController)
    : m_actionsController(actionsController)
{ }

AbstractTrayMenu::~AbstractTrayMenu() = default;

void AbstractTrayMenu::AddActionsShowApplication()
{
    if (!m_menu)
        return;
    if (QAction* show = GetActionById(Action::ACTION_SHOW_ACTIVE_WINDOW))
        m_menu->addAction(show);
}

QMenu* AbstractTrayMenu::GetMenuData() const
{
    return m_menu.data();
}

void AbstractTrayMenu::SetMenuData(QMenu* menu)
{
    m_menu = menu;
}

QAction* AbstractTrayMenu::GetActionById(const QString& id) const
{
    return m_actionsController->GetActionById(id);
}

const std::shared_ptr<ActionsController::ActionsController>& AbstractTrayMenu::GetActionsController() const
{
    return m_actionsController.get();
}

void AbstractTrayMenu::AddAction(const QString& id)
{
    QAction* action = GetActionById(id);
    if (action && m_menu)
        m_menu->addAction(action);
}

} // namespace Vorlix::TW::UI
