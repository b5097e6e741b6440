#include "libVQtUtil/FileSystemQueries.h"

#include <sys/statvfs.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Vorlix::Util {

bool CanCreateFileIn(const ioPath& folder)
{
    const QString path = QString::fromStdString(folder.string());
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

long long GetAvailableDiskSpace(const ioPath& path)
{
    QString current = QFileInfo(QString::fromStdString(path.string())).absoluteFilePath();
    while (!current.isEmpty()) {
        struct statvfs volume {};
        if (statvfs(QFile::encodeName(current).constData(), &volume) == 0)
            return static_cast<long long>(volume.f_bavail) * static_cast<long long>(volume.f_frsize);
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    return -1;
}

} // namespace Vorlix::Util
