#include "util/Project/RecentProjects.h"

#include "Filesystem.h"

#include <QStringList>

namespace Project {

void addToRecent(QString const& path)
{
    QString const cleaned = Filesystem::cleanPath(path);
    QStringList list = Filesystem::recentProjects();
    list.removeAll(cleaned);
    list.prepend(cleaned);
    while (list.size() > maxRecentProjects)
        list.removeLast();
    Filesystem::saveRecentProjects(list);
}

} // namespace Project
