#pragma once

#include <UI/ActionsController/ActionContext.h>

#include <corebase/NotNull.h>

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace Vorlix::App {
class ICustomizationManager;
}

namespace Vorlix::TW::UI::ActionsController {

// Owns the program's actions by id, keeps their texts in the current language and reports every
// trigger with the action's id. Never shown: it parents the actions and hears language changes.
// GUI thread only.
class ActionsController : public QWidget
{
    Q_OBJECT
public:
    ActionsController(const std::shared_ptr<App::ICustomizationManager>& customization, QWidget* parent = nullptr);
    ActionsController(const QVector<Action::ActionContext>& contexts,
        const std::shared_ptr<App::ICustomizationManager>& customization, QWidget* parent = nullptr);
    ~ActionsController() override;

    void CreateActions(const QVector<Action::ActionContext>& contexts);
    // An id that already has an action is ignored.
    void CreateAction(const Action::ActionContext& context);
    // Registers menu under id (once); EnableActions with that id covers it too.
    void AddMenu(const QString& id, QMenu* menu);
    QAction* GetActionById(const QString& id) const;
    void EnableActions(const QStringList& ids, bool enabled);
    // Replaces the text function of an existing action and applies it at once.
    void UpdateActionText(const QString& id, const std::function<QString()>& text);
    void Retranslate();

signals:
    void ActionTriggered(const QString& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    NotNull<std::shared_ptr<App::ICustomizationManager>> m_customization;
    QMap<QString, QAction*> m_actions;
    QMap<QString, QList<QPointer<QMenu>>> m_menus;
    QMap<QString, std::function<QString()>> m_texts;
    QMap<QString, QMetaObject::Connection> m_connections;
};

} // namespace Vorlix::TW::UI::ActionsController
