#include "appactions/ActionParser.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace Vorlix::App {

ActionParser::ActionParser(QObject* parent)
    : QObject(parent)
{ }

ActionParser::~ActionParser() = default;

void ActionParser::addHandler(AbstractActionHandler* handler)
{
    if (!handler || m_handlers.contains(handler))
        return;
    handler->setParent(this);
    m_handlers.append(handler);
    connect(handler, &QObject::destroyed, this, [this, handler] { m_handlers.removeAll(handler); });
}

void ActionParser::dispatch(QObject* object)
{
    const QPointer<QObject> guard(object);
    for (AbstractActionHandler* handler : QList<AbstractActionHandler*>(m_handlers)) {
        if (!guard)
            return;
        if (handler->carriesTag(object))
            handler->handle(object);
    }
}

void ActionParser::parseMenuBar(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    dispatch(menuBar);
    for (QAction* action : menuBar->actions()) {
        if (action->menu())
            parseMenu(action->menu());
        else
            parseAction(action);
    }
}

void ActionParser::parseMenu(QMenu* menu)
{
    if (!menu)
        return;
    dispatch(menu);
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            parseMenu(action->menu());
        else
            parseAction(action);
    }
}

void ActionParser::parseActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions)
        parseAction(action);
}

void ActionParser::parseAction(QAction* action)
{
    if (!action)
        return;
    dispatch(action);
    if (action->menu())
        parseMenu(action->menu());
}

void ActionParser::parseButton(QAbstractButton* button)
{
    if (button)
        dispatch(button);
}

void ActionParser::update()
{
    for (AbstractActionHandler* handler : QList<AbstractActionHandler*>(m_handlers))
        handler->update();
}

} // namespace Vorlix::App
