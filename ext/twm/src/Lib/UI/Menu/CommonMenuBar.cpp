#include "UI/Menu/CommonMenuBar.h"

#include "UI/Menu/CommonActions.h"

#include <UI/ActionsController/ActionsController.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>

#include <algorithm>

namespace Vorlix::TW::UI {

namespace {

QString LanguageName(const std::string& code)
{
    const QString name = QString::fromStdString(code);
    const QLocale locale(name);
    // QLocale falls back to "C" for codes it does not know; show the code itself then.
    if (locale.language() == QLocale::C)
        return name;
    const QString native = locale.nativeLanguageName();
    return native.isEmpty() ? name : native.left(1).toUpper() + native.mid(1);
}

} // namespace

CommonMenuBar::CommonMenuBar(const std::shared_ptr<ActionsController::ActionsController>& actionsController,
    const std::shared_ptr<Tarnwell::ProductSettings>& productSettings,
    const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel, QWidget* parent)
    : QWidget(parent)
    , m_actionsController(actionsController)
    , m_productSettings(productSettings)
    , m_lookAndFeel(lookAndFeel)
{
    QMenu* program = CreateMenu([] {
        const QString name = QGuiApplication::applicationDisplayName();
        return name.isEmpty() ? QCoreApplication::translate("CommonMenuBar", "Program") : name;
    });
    AddAction(program, Action::ACTION_ABOUT);
    AddAction(program, Action::ACTION_CHECK_FOR_UPDATES);
    program->addSeparator();
    AddAction(program, Action::ACTION_PREFERENCES);
    m_languageMenu = CreateSubMenu([] { return QCoreApplication::translate("CommonMenuBar", "Language"); });
    m_languageMenu->setObjectName(Action::MENU_LANGUAGE);
    m_languageGroup = new QActionGroup(m_languageMenu);
    m_languageGroup->setExclusive(true);
    FillLanguageMenu();
    program->addMenu(m_languageMenu);
    m_actionsController->AddMenu(Action::MENU_LANGUAGE, m_languageMenu);
    program->addSeparator();
    AddAction(program, Action::ACTION_HIDE_ITSELF);
    program->addSeparator();
    AddAction(program, Action::ACTION_QUIT);
    AppendMenu(program);
}

CommonMenuBar::~CommonMenuBar() = default;

QMenu* CommonMenuBar::CreateMenu(const std::function<QString()>& title)
{
    // An empty title function throws before a menu exists.
    const QString text = title();
    auto* menu = new QMenu(text, this);
    m_titles.append({QPointer<QMenu>(menu), title});
    return menu;
}

QMenu* CommonMenuBar::CreateSubMenu(const std::function<QString()>& title)
{
    return CreateMenu(title);
}

QAction* CommonMenuBar::GetActionById(const QString& id) const
{
    return m_actionsController->GetActionById(id);
}

QVector<QMenu*> CommonMenuBar::GetMenuData() const
{
    QVector<QMenu*> menus;
    for (const auto& menu : m_menus) {
        if (menu)
            menus.append(menu.data());
    }
    return menus;
}

void CommonMenuBar::InsertMenu(int index, QMenu* menu)
{
    if (!menu)
        return;
    m_menus.insert(std::clamp(index, 0, int(m_menus.size())), QPointer<QMenu>(menu));
    menu->setEnabled(isEnabled());
}

void CommonMenuBar::AppendMenu(QMenu* menu)
{
    InsertMenu(int(m_menus.size()), menu);
}

void CommonMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    else if (event->type() == QEvent::EnabledChange)
        ApplyEnabled();
    QWidget::changeEvent(event);
}

QAction* CommonMenuBar::AddAction(QMenu* menu, const QString& id)
{
    QAction* action = GetActionById(id);
    if (action)
        menu->addAction(action);
    return action;
}

void CommonMenuBar::FillLanguageMenu()
{
    const std::string current = m_lookAndFeel->GetLocale();
    for (const std::string& code : m_lookAndFeel->GetAvailableLocales()) {
        QAction* action = m_languageMenu->addAction(LanguageName(code));
        action->setCheckable(true);
        action->setChecked(code == current);
        action->setData(QString::fromStdString(code));
        m_languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, code] {
            if (code == m_lookAndFeel->GetLocale())
                return;
            m_productSettings->SetCurrentLocale(code);
            m_lookAndFeel->SetLocale(code);
        });
    }
}

void CommonMenuBar::Retranslate()
{
    for (const auto& [menu, title] : m_titles) {
        if (menu)
            menu->setTitle(title());
    }
    // Language names are shown in their own language; only the mark of the current one can change.
    const QString current = QString::fromStdString(m_lookAndFeel->GetLocale());
    for (QAction* action : m_languageGroup->actions())
        action->setChecked(action->data().toString() == current);
}

void CommonMenuBar::ApplyEnabled()
{
    // The menus are windows of their own, so they do not follow the bar's state by themselves.
    for (const auto& menu : m_menus) {
        if (menu)
            menu->setEnabled(isEnabled());
    }
}

} // namespace Vorlix::TW::UI
