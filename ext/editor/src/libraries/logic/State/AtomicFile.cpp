#include "State/AtomicFile.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace State::AtomicFile {

namespace {
QByteArray native(QString const& path)
{
    return QFile::encodeName(path);
}

bool syncDescriptor(QByteArray const& name, int flags)
{
    int const fd = ::open(name.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool const ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool syncFile(QString const& path)
{
    return syncDescriptor(native(path), O_RDONLY);
}

bool syncFolderOf(QString const& path)
{
    return syncDescriptor(native(QFileInfo(path).absolutePath()), O_RDONLY | O_DIRECTORY);
}

bool commit(QString const& tmp, QString const& path, QString* failure)
{
    auto const failed = [failure](int error) {
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    if (!syncFile(tmp)) {
        int const error = errno;
        LOG(ERROR) << "Can not sync " << tmp.toStdString() << ": " << std::strerror(error);
        return failed(error);
    }
    if (::rename(native(tmp).constData(), native(path).constData()) != 0) {
        int const error = errno;
        LOG(ERROR) << "Can not rename " << tmp.toStdString() << " to " << path.toStdString() << ": "
                   << std::strerror(error);
        return failed(error);
    }
    // The rename itself is only durable once the folder is.
    if (!syncFolderOf(path))
        LOG(WARNING) << "Can not sync the folder of " << path.toStdString() << ": " << std::strerror(errno);
    return true;
}

bool write(QString const& tmp, QString const& path, QByteArray const& bytes)
{
    // As a bundle writer does: the folder chain is made first, so a fresh home's project folder is no obstacle.
    QString const folder = QFileInfo(tmp).absolutePath();
    if (!QDir().mkpath(folder)) {
        LOG(ERROR) << "Can not create the folder " << folder.toStdString();
        return false;
    }
    QByteArray const name = native(tmp);
    int const fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        LOG(ERROR) << "Can not create " << tmp.toStdString() << ": " << std::strerror(errno);
        return false;
    }
    char const* data = bytes.constData();
    qint64 left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t const written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        data += written;
        left -= written;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LOG(ERROR) << "Can not write " << tmp.toStdString() << ": " << std::strerror(errno);
        QFile::remove(tmp);
        return false;
    }
    if (::rename(name.constData(), native(path).constData()) != 0) {
        LOG(ERROR) << "Can not rename " << tmp.toStdString() << " to " << path.toStdString() << ": "
                   << std::strerror(errno);
        QFile::remove(tmp);
        return false;
    }
    if (!syncFolderOf(path))
        LOG(WARNING) << "Can not sync the folder of " << path.toStdString() << ": " << std::strerror(errno);
    return true;
}

bool samePath(QString const& a, QString const& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    QFileInfo const first(a);
    QFileInfo const second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace State::AtomicFile
