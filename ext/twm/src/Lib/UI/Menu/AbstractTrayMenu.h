#pragma once

#include <corebase/NotNull.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QMenu;

namespace Vorlix::TW::UI::ActionsController {
class ActionsController;
}

namespace Vorlix::TW::UI {

// The menu of the tray icon. The subclass creates the menu (parentless), hands it over with SetMenuData
// and deletes it in its own destructor. GUI thread only.
class AbstractTrayMenu : public QObject
{
    Q_OBJECT
public:
    explicit AbstractTrayMenu(const std::shared_ptr<ActionsController::ActionsController>& actionsController);
    ~AbstractTrayMenu() override;

    // Appends the entries that bring the program's window back.
    void AddActionsShowApplication();
    QMenu* GetMenuData() const;

protected:
    void SetMenuData(QMenu* menu);
    // Appends the controller's action of that id to the tray menu, when both exist.
    void AddAction(const QString& id);
    QAction* GetActionById(const QString& id) const;
    const std::shared_ptr<ActionsController::ActionsController>& GetActionsController() const;

private:
    NotNull<std::shared_ptr<ActionsController::ActionsController>> m_actionsController;
    QPointer<QMenu> m_menu;
};

} // namespace Vorlix::TW::UI
