#include "Package/PackagePath.h"

#include "Package/Object.h"

#include <glog/logging.h>

#include <QDir>
#include <QFileInfo>

namespace Package {

QString packageEntryPath(Object const& package, std::string const& relative, EntryKind kind)
{
    QString const name = QString::fromStdString(relative);
    QString const path = QString::fromStdString(package.path) + name;
    auto skip = [&path](char const* why) {
        LOG(WARNING) << "Package path " << why << ", skipped: " << path.toStdString();
        return QString();
    };

    QString const root = QFileInfo(QString::fromStdString(package.path)).canonicalFilePath();
    QFileInfo const info(path);
    QString const target = info.canonicalFilePath();
    if (QDir::isAbsolutePath(name))
        return skip("leads outside the package folder");
    if (root.isEmpty() || target.isEmpty())
        return skip("does not exist");
    if (target != root && !target.startsWith(root + QLatin1Char('/')))
        return skip("leads outside the package folder");
    if (kind == EntryKind::File && !info.isFile())
        return skip("is not a regular file");
    if (kind == EntryKind::Folder && !info.isDir())
        return skip("is not a folder");
    return path;
}

} // namespace Package
