#include "UI/ActionsController/ActionsController.h"

#include <libApplication/ICustomizationManager.h>

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace Vorlix::TW::UI::ActionsController {

ActionsController::ActionsController(
    const std::shared_ptr<App::ICustomizationManager>& customization, QWidget* parent)
    : QWidget(parent)
    , m_customization(customization)
{
}

ActionsController::ActionsController(const QVector<Action::ActionContext>& contexts,
    const std::shared_ptr<App::ICustomizationManager>& customization, QWidget* parent)
    : ActionsController(customization, parent)
{
    CreateActions(contexts);
}

ActionsController::~ActionsController() = default;

void ActionsController::CreateActions(const QVector<Action::ActionContext>& contexts)
{
    for (const auto& context : contexts)
        CreateAction(context);
    m_customization->UpdateControls(this);
}

void ActionsController::CreateAction(const Action::ActionContext& context)
{
    if (m_actions.contains(context.id))
        return;
    // An empty text function throws before anything is kept.
    const QString text = context.text();
    auto* action = new QAction(this);
    action->setObjectName(context.id);
    action->setMenuRole(QAction::NoRole);
    action->setText(text);
    if (!context.shortcut.isEmpty())
        action->setShortcut(context.shortcut);
    m_actions.insert(context.id, action);
    m_texts.insert(context.id, context.text);

    const auto previous = m_connections.find(context.id);
    if (previous != m_connections.end()) {
        disconnect(previous.value());
        m_connections.erase(previous);
    }
    const QString id = context.id;
    m_connections.insert(id, connect(action, &QAction::triggered, this, [this, id] { emit ActionTriggered(id); }));
}

void ActionsController::AddMenu(const QString& id, QMenu* menu)
{
    auto& menus = m_menus[id];
    for (const auto& known : menus) {
        if (known.data() == menu)
            return;
    }
    menus.append(QPointer<QMenu>(menu));
}

QAction* ActionsController::GetActionById(const QString& id) const
{
    return m_actions.value(id, nullptr);
}

void ActionsController::EnableActions(const QStringList& ids, bool enabled)
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (ids.contains(it.key(), Qt::CaseSensitive))
            it.value()->setEnabled(enabled);
    }
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        if (!ids.contains(it.key(), Qt::CaseSensitive))
            continue;
        for (const auto& menu : it.value()) {
            if (menu)
                menu->setEnabled(enabled);
        }
    }
}

void ActionsController::UpdateActionText(const QString& id, const std::function<QString()>& text)
{
    QAction* action = m_actions.value(id, nullptr);
    if (!action || !m_texts.contains(id))
        return;
    // An empty text function throws before it replaces the working one.
    const QString newText = text();
    m_texts[id] = text;
    action->setText(newText);
}

void ActionsController::Retranslate()
{
    if (m_actions.isEmpty())
        return;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const auto text = m_texts.constFind(it.key());
        if (text != m_texts.cend() && text.value())
            it.value()->setText(text.value()());
    }
    m_customization->UpdateControls(this);
}

void ActionsController::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vorlix::TW::UI::ActionsController
