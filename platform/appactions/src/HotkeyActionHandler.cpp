#include "appactions/HotkeyActionHandler.h"

#include <QAbstractButton>
#include <QVariant>

namespace Vorlix::App {

HotkeyActionHandler::HotkeyActionHandler(QObject* parent)
    : AbstractActionHandler(parent)
{ }

HotkeyActionHandler::~HotkeyActionHandler() = default;

void HotkeyActionHandler::handleAction(QAction* action)
{
    const QList<QKeySequence> sequences = sequencesOf(action);
    if (sequences.isEmpty())
        return;
    action->setShortcuts(sequences);
    if (action->property(HOTKEY_CONTEXT_TAG).toString() == QLatin1String("application"))
        action->setShortcutContext(Qt::ApplicationShortcut);
    if (!m_actions.contains(action)) {
        m_actions.append(action);
        connect(action, &QObject::destroyed, this, [this, action] { m_actions.removeAll(action); });
    }
}

void HotkeyActionHandler::handleButton(QAbstractButton* button)
{
    const QList<QKeySequence> sequences = sequencesOf(button);
    if (!sequences.isEmpty())
        button->setShortcut(sequences.front());
}

void HotkeyActionHandler::setHotkeys(const HotkeyTable& table)
{
    HotkeyHandler<QAction>::setHotkeys(table);
    // Actions parsed before the table changed follow it.
    for (QAction* action : QList<QAction*>(m_actions))
        handleAction(action);
}

} // namespace Vorlix::App
