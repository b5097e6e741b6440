#pragma once

#include <corebase/NotNull.h>

#include <memory>

class QAction;
class QMenu;
class QString;

namespace Vorlix::TW::UI::ActionsController {
class ActionsController;
}

namespace Vorlix::TW::UI {

// The menu of the program's dock entry; it owns the menu. Subclasses fill it. GUI thread only.
class AbstractDockMenu
{
public:
    explicit AbstractDockMenu(const std::shared_ptr<ActionsController::ActionsController>& actionsController);
    virtual ~AbstractDockMenu();
    AbstractDockMenu(const AbstractDockMenu&) = delete;
    AbstractDockMenu& operator=(const AbstractDockMenu&) = delete;

    QMenu* GetMenuData() const;

protected:
    QAction* GetActionById(const QString& id) const;
    const std::shared_ptr<ActionsController::ActionsController>& GetActionsController() const;

private:
    NotNull<std::shared_ptr<ActionsController::ActionsController>> m_actionsController;
    std::unique_ptr<QMenu> m_menu;
};

} // namespace Vorlix::TW::UI
