#pragma once

#include <corebase/NotNull.h>

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;

namespace Vorlix::App {
class ILookAndFeelManager;
}
namespace Vorlix::Tarnwell {
class ProductSettings;
}
namespace Vorlix::TW::UI::ActionsController {
class ActionsController;
}

namespace Vorlix::TW::UI {

// The top-level menus of a window, built from the actions controller's actions. Starts with the program
// menu (about, updates, preferences, language, hide, quit); subclasses add their own menus. Never shown
// itself: a main menu bar presents GetMenuData(). Disabling it disables every top-level menu.
// GUI thread only.
class CommonMenuBar : public QWidget
{
    Q_OBJECT
public:
    CommonMenuBar(const std::shared_ptr<ActionsController::ActionsController>& actionsController,
        const std::shared_ptr<Tarnwell::ProductSettings>& productSettings,
        const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel, QWidget* parent = nullptr);
    ~CommonMenuBar() override;

    // A new menu owned by the bar, titled by title now and after every language change.
    QMenu* CreateMenu(const std::function<QString()>& title);
    QMenu* CreateSubMenu(const std::function<QString()>& title);
    QAction* GetActionById(const QString& id) const;
    // The top-level menus in order; menus destroyed elsewhere are left out.
    QVector<QMenu*> GetMenuData() const;

protected:
    // Appends the controller's action of that id to menu; null (and nothing added) when there is none.
    QAction* AddAction(QMenu* menu, const QString& id);
    // index is clamped to the list.
    void InsertMenu(int index, QMenu* menu);
    void AppendMenu(QMenu* menu);
    void changeEvent(QEvent* event) override;

private:
    void FillLanguageMenu();
    void Retranslate();
    void ApplyEnabled();

    NotNull<std::shared_ptr<ActionsController::ActionsController>> m_actionsController;
    NotNull<std::shared_ptr<Tarnwell::ProductSettings>> m_productSettings;
    NotNull<std::shared_ptr<App::ILookAndFeelManager>> m_lookAndFeel;
    QVector<QPointer<QMenu>> m_menus;
    QVector<QPair<QPointer<QMenu>, std::function<QString()>>> m_titles;
    QPointer<QMenu> m_languageMenu;
    QActionGroup* m_languageGroup = nullptr;
};

} // namespace Vorlix::TW::UI
