#include "appactions/AbstractActionHandler.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace Vorlix::App {

bool TagsProvider::carriesTag(const QObject* object) const
{
    if (!object)
        return false;
    for (const QString& tag : m_tags) {
        if (object->property(tag.toLatin1().constData()).isValid())
            return true;
    }
    return false;
}

void TagsProvider::addTag(const QString& tag)
{
    if (!m_tags.contains(tag))
        m_tags.append(tag);
}

AbstractActionHandler::AbstractActionHandler(QObject* parent)
    : QObject(parent)
{ }

AbstractActionHandler::~AbstractActionHandler() = default;

void AbstractActionHandler::handle(QObject* object)
{
    if (auto* menuBar = qobject_cast<QMenuBar*>(object))
        handleMenuBar(menuBar);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        handleMenu(menu);
    else if (auto* action = qobject_cast<QAction*>(object))
        handleAction(action);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        handleButton(button);
}

void AbstractActionHandler::update()
{ }

void AbstractActionHandler::handleMenuBar(QMenuBar*)
{ }

void AbstractActionHandler::handleMenu(QMenu*)
{ }

void AbstractActionHandler::handleAction(QAction*)
{ }

void AbstractActionHandler::handleButton(QAbstractButton*)
{ }

} // namespace Vorlix::App
