#include "Dizovi/SocketName.h"

#include <corebase/PrivateFolder.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <glog/logging.h>

#include <sys/un.h>
#include <unistd.h>

namespace Vorlix::Dizovi {

namespace {

const QString serverNamePrefix = QStringLiteral("vorlix:dizovi:ipc:1.0");

// "/" and the 40 hex digits of a socket name, and the terminating zero of a socket address.
constexpr int kNameBytes = 1 + 40;

bool NamesFitIn(QString const& folder)
{
    return QFile::encodeName(folder).size() + kNameBytes < static_cast<int>(sizeof(sockaddr_un::sun_path));
}

QString Hex(QString const& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

QString SocketFolderFor(QString const& runtimeFolder, QString const& temporaryFolder)
{
    const QString runtime = runtimeFolder.isEmpty() ? QString() : QDir::cleanPath(runtimeFolder);
    if (QDir::isAbsolutePath(runtime) && NamesFitIn(runtime)
        && Core::IsPrivateFolder(QFile::encodeName(runtime).toStdString()))
        return runtime;
    const QString temporary
        = QDir::cleanPath(temporaryFolder.isEmpty() ? QStringLiteral("/tmp") : QDir(temporaryFolder).absolutePath());
    // The session is its runtime folder and its temporary folder, whichever of them it has.
    const QString folder = QStringLiteral("/vorlix-%1-%2")
                               .arg(::getuid())
                               .arg(Hex(runtime + QLatin1Char('\n') + temporary).left(12));
    return NamesFitIn(temporary + folder) ? temporary + folder : QStringLiteral("/tmp") + folder;
}

QString GetSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = SocketFolderFor(runtime, qEnvironmentVariable("TMPDIR"));
    if (!runtime.isEmpty() && folder == QDir::cleanPath(runtime))
        return folder;
    if (Core::MakePrivateFolder(QFile::encodeName(folder).toStdString()) != Core::PrivateFolder::Ready) {
        LOG(ERROR) << "Can't have a private folder for the local sockets at " << qUtf8Printable(folder);
        return QString();
    }
    return folder;
}

QString GetSocketName(QString const& contextName, unsigned userId)
{
    const QString folder = GetSocketFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + Hex(serverNamePrefix + QString::number(userId) + QLatin1Char(':') + contextName);
}

QString GetSocketName(QString const& contextName)
{
    return GetSocketName(contextName, static_cast<unsigned>(::getuid()));
}

} // namespace Vorlix::Dizovi
