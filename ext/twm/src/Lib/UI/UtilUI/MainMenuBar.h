#pragma once

#include <corebase/NotNull.h>

#include <QList>
#include <QPointer>
#include <QVector>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;

namespace Vorlix::App {
class ICustomizationManager;
}

namespace Vorlix::Tarnwell::UI {

class ParentProvider;

// The program's menu bar. The desktop has no menu bar of its own, so the menus go into the menu bar of
// the window on top of the parent provider: a main window's own, otherwise one laid into the window's
// layout. The menus are not owned. GUI thread only.
class MainMenuBar
{
public:
    MainMenuBar(const std::shared_ptr<App::ICustomizationManager>& customization,
        const std::shared_ptr<ParentProvider>& parentProvider);
    ~MainMenuBar();
    MainMenuBar(const MainMenuBar&) = delete;
    MainMenuBar& operator=(const MainMenuBar&) = delete;

    // Shows menus in the window on top now and keeps them for Update().
    void SetMenu(const QVector<QMenu*>& menus);
    // Moves the menus to the window that is on top now (nothing when none is).
    void Update();
    // The menu bar that shows the menus; null when no window does.
    QMenuBar* GetMenuBar() const;

private:
    // Takes our entries out of the current bar; drops a bar we made unless it is next.
    void Detach(QMenuBar* next);

    NotNull<std::shared_ptr<App::ICustomizationManager>> m_customization;
    NotNull<std::shared_ptr<ParentProvider>> m_parentProvider;
    QVector<QPointer<QMenu>> m_menus;
    QPointer<QMenuBar> m_bar;
    // A bar this class made in a window without one; removed when the menus move on.
    QPointer<QMenuBar> m_ownBar;
    QList<QPointer<QAction>> m_shown;
};

} // namespace Vorlix::Tarnwell::UI
