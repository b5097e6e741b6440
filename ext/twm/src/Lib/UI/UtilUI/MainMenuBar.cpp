#include "UI/UtilUI/MainMenuBar.h"

#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/ICustomizationManager.h>

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace Vorlix::Tarnwell::UI {

namespace {

constexpr char ownBarName[] = "MainMenuBar";

} // namespace

MainMenuBar::MainMenuBar(const std::shared_ptr<App::ICustomizationManager>& customization,
    const std::shared_ptr<ParentProvider>& parentProvider)
    : m_customization(customization)
    , m_parentProvider(parentProvider)
{ }

MainMenuBar::~MainMenuBar()
{
    Detach(nullptr);
}

void MainMenuBar::SetMenu(const QVector<QMenu*>& menus)
{
    m_menus.clear();
    for (QMenu* menu : menus)
        m_menus.append(QPointer<QMenu>(menu));
    Update();
}

void MainMenuBar::Update()
{
    QWidget* top = m_parentProvider->GetParent();
    QWidget* window = top ? top->window() : nullptr;
    if (!window)
        return;

    QMenuBar* bar = nullptr;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window)) {
        bar = mainWindow->menuBar();
    } else if (m_ownBar && m_ownBar->parentWidget() == window) {
        bar = m_ownBar;
    } else {
        bar = window->findChild<QMenuBar*>(ownBarName, Qt::FindDirectChildrenOnly);
        if (!bar) {
            bar = new QMenuBar(window);
            bar->setObjectName(ownBarName);
            if (QLayout* layout = window->layout())
                layout->setMenuBar(bar);
            else
                bar->setGeometry(0, 0, window->width(), bar->sizeHint().height());
        }
    }

    Detach(bar);
    m_bar = bar;
    if (bar->objectName() == QLatin1String(ownBarName))
        m_ownBar = bar;
    for (const auto& menu : m_menus) {
        if (!menu)
            continue;
        QAction* entry = menu->menuAction();
        bar->addAction(entry);
        m_shown.append(QPointer<QAction>(entry));
    }
    m_customization->UpdateControls(bar);
    bar->show();
}

QMenuBar* MainMenuBar::GetMenuBar() const
{
    return m_bar.data();
}

void MainMenuBar::Detach(QMenuBar* next)
{
    // Only our entries leave: a main window may have menus of its own in its bar.
    if (m_bar) {
        for (const auto& entry : m_shown) {
            if (entry)
                m_bar->removeAction(entry);
        }
    }
    m_shown.clear();
    if (m_ownBar && m_ownBar != next) {
        delete m_ownBar.data();
        m_ownBar = nullptr;
    }
    m_bar = nullptr;
}

} // namespace Vorlix::Tarnwell::UI
