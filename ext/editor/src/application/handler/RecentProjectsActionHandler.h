#pragma once

#include "Command/Messages.h"
#include "PubSub/Publisher.h"

#include <appactions/AbstractActionHandler.h>

#include <QList>

class QSignalMapper;

// Fills every menu tagged "recentProjects" with the recently used projects; picking one asks the
// main window to open it.
class RecentProjectsActionHandler : public Vorlix::App::AbstractActionHandler,
                                    public PubSub::Publisher<Command::OpenProject>
{
    Q_OBJECT
public:
    static char const* const RECENT_PROJECTS_TAG;

    explicit RecentProjectsActionHandler(QObject* parent = nullptr);
    ~RecentProjectsActionHandler() override;

    void updateActions();
    void update() override;
    void handleMenu(QMenu* menu) override;

    QList<QAction*> const& recentActions() const { return m_recentActions; }

public slots:
    void requestProjectOpen(QString const& path);
    void removeMenu(QObject* menu);

private:
    QList<QMenu*> m_menus;
    QList<QAction*> m_recentActions;
    QSignalMapper* m_mapper;
};
