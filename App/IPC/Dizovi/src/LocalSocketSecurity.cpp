#include "LocalSocketSecurity.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vorlix::Dizovi {

namespace {

bool FillAddress(QByteArray const& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

} // namespace

SocketFileState InspectSocketFile(QString const& path, quint64* inode)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return SocketFileState::Missing;
    if (inode)
        *inode = static_cast<quint64>(info.st_ino);
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
        return SocketFileState::Foreign;
    return SocketFileState::Own;
}

bool IsStaleSocket(QString const& path)
{
    sockaddr_un address;
    if (!FillAddress(QFile::encodeName(path), address))
        return false;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const int result = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    const int error = errno;
    ::close(probe);
    return result != 0 && error == ECONNREFUSED;
}

qintptr ListenOwnerOnly(QString const& path, quint64* inode, QString* error)
{
    error->clear();
    const QByteArray finalPath = QFile::encodeName(path);
    QTemporaryDir folder(QFileInfo(path).absolutePath() + QStringLiteral("/dizovi-XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("Can't create a private folder for the local socket ") + path;
        return -1;
    }
    const QByteArray tempPath = QFile::encodeName(folder.path() + QStringLiteral("/s"));
    sockaddr_un address;
    if (!FillAddress(tempPath, address) || finalPath.size() >= static_cast<int>(sizeof(address.sun_path))) {
        *error = QStringLiteral("The local socket name is too long: ") + path;
        return -1;
    }
    const auto failed = [error](const char* what) {
        *error = QString::fromUtf8(what) + QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    };
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return failed("Can't create a local socket: ");
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(descriptor, 50) != 0
        || ::chmod(tempPath.constData(), S_IRWXU) != 0) {
        failed("Can't listen on a local socket: ");
        ::close(descriptor);
        return -1;
    }
    // Unlike a plain rename, this never replaces a server that is already listening on the name.
    int moved = ::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, finalPath.constData(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        moved = ::link(tempPath.constData(), finalPath.constData());
        ::unlink(tempPath.constData());
    }
    if (moved != 0) {
        if (errno != EEXIST)
            failed(("Can't place the local socket at " + finalPath + ": ").constData());
        ::unlink(tempPath.constData());
        ::close(descriptor);
        return -1;
    }
    if (InspectSocketFile(path, inode) != SocketFileState::Own) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool PeerIsSameUser(qintptr descriptor, long long* peerUid)
{
    if (peerUid)
        *peerUid = -1;
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (descriptor < 0
        || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    if (peerUid)
        *peerUid = static_cast<long long>(credentials.uid);
    return credentials.uid == ::getuid();
}

} // namespace Vorlix::Dizovi
