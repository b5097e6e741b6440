#include "appactions/LookAndFeelActionHandler.h"

#include <libApplication/LookAndFeelManager.h>

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QVariant>

namespace Vorlix::App {

const char* const LookAndFeelActionHandler::LAF_MENU_TAG = "lafMenu";
const char* const LookAndFeelActionHandler::LOCALE_MENU = "locale";

LookAndFeelActionHandler::LookAndFeelActionHandler(std::shared_ptr<LookAndFeelManager> lookAndFeel, QObject* parent)
    : AbstractActionHandler(parent)
    , m_lookAndFeel(std::move(lookAndFeel))
{
    addTag(QString::fromLatin1(LAF_MENU_TAG));
}

LookAndFeelActionHandler::~LookAndFeelActionHandler() = default;

void LookAndFeelActionHandler::handleMenu(QMenu* menu)
{
    if (menu->property(LAF_MENU_TAG).toString() != QLatin1String(LOCALE_MENU))
        return;
    if (!m_menus.contains(menu)) {
        m_menus.append(menu);
        connect(menu, &QObject::destroyed, this, [this, menu] { m_menus.removeAll(menu); });
    }
    fill(menu);
}

void LookAndFeelActionHandler::update()
{
    for (QMenu* menu : m_menus)
        fill(menu);
}

void LookAndFeelActionHandler::fill(QMenu* menu)
{
    menu->clear();
    if (!m_lookAndFeel)
        return;
    auto* group = new QActionGroup(menu);
    const std::string current = m_lookAndFeel->GetLocale();
    for (const std::string& locale : m_lookAndFeel->GetAvailableLocales()) {
        const QLocale language(QString::fromStdString(locale));
        QString name = language.nativeLanguageName();
        if (name.isEmpty())
            name = QString::fromStdString(locale);
        else
            name[0] = name[0].toUpper();
        QAction* action = menu->addAction(QLatin1Char(' ') + name);
        action->setCheckable(true);
        action->setChecked(locale == current);
        action->setData(QString::fromStdString(locale));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, locale] { choose(locale); });
    }
}

void LookAndFeelActionHandler::choose(const std::string& locale)
{
    if (!m_lookAndFeel || m_lookAndFeel->GetLocale() == locale)
        return;
    m_lookAndFeel->SetLocale(locale);
    emit localeChanged(locale);
    // The menus are refilled later: the action that asked is still being triggered.
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

} // namespace Vorlix::App
