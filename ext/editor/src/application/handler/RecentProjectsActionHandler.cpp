#include "handler/RecentProjectsActionHandler.h"

#include "Filesystem.h"
#include "Types/String.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QSignalMapper>

#include <algorithm>

char const* const RecentProjectsActionHandler::RECENT_PROJECTS_TAG = "recentProjects";

RecentProjectsActionHandler::RecentProjectsActionHandler(QObject* parent)
    : PubSub::Agent("RecentProjectActionHandler")
    , AbstractActionHandler(parent)
    , m_mapper(new QSignalMapper(this))
{
    addTag(QString::fromLatin1(RECENT_PROJECTS_TAG));
    connect(m_mapper, &QSignalMapper::mappedString, this, &RecentProjectsActionHandler::requestProjectOpen);
    updateActions();
}

RecentProjectsActionHandler::~RecentProjectsActionHandler()
{
    for (QMenu* menu : m_menus)
        disconnect(menu, nullptr, this, nullptr);
}

void RecentProjectsActionHandler::updateActions()
{
    QStringList const paths = Filesystem::recentProjects();
    QMap<QString, QAction*> byPath;
    for (QAction* action : m_recentActions)
        byPath.insert(action->data().toString(), action);
    for (QString const& path : paths) {
        if (byPath.contains(path))
            continue;
        auto* action = new QAction(path, this);
        action->setData(path);
        connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(action, path);
        byPath.insert(path, action);
    }
    for (auto it = byPath.begin(); it != byPath.end();) {
        if (paths.contains(it.key())) {
            ++it;
            continue;
        }
        m_mapper->removeMappings(it.value());
        delete it.value();
        it = byPath.erase(it);
    }
    m_recentActions.clear();
    for (QString const& path : paths)
        m_recentActions.append(byPath.value(path));
    for (QMenu* menu : m_menus) {
        menu->clear();
        menu->addActions(m_recentActions);
    }
}

void RecentProjectsActionHandler::update()
{
    updateActions();
}

void RecentProjectsActionHandler::handleMenu(QMenu* menu)
{
    if (!m_menus.contains(menu)) {
        m_menus.append(menu);
        connect(menu, &QObject::destroyed, this, &RecentProjectsActionHandler::removeMenu);
    }
    menu->clear();
    menu->addActions(m_recentActions);
}

void RecentProjectsActionHandler::removeMenu(QObject* menu)
{
    // Called from QObject::destroyed, when the menu is no longer a QMenu: compare as QObject only.
    m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(),
                      [menu](QMenu* known) { return static_cast<QObject*>(known) == menu; }),
        m_menus.end());
}

void RecentProjectsActionHandler::requestProjectOpen(QString const& path)
{
    Types::String const project(path);
    publish(Command::OpenProject(&project));
}
