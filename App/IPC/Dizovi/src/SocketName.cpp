#include "Dizovi/SocketName.h"

#include <QCryptographicHash>
#include <QDir>

#include <unistd.h>

namespace Vorlix::Dizovi {

namespace {

const QString& ServerPath()
{
    static const QString serverPath = QDir(QDir::tempPath()).absolutePath() + QLatin1Char('/');
    return serverPath;
}

const QString serverNamePrefix = QStringLiteral("vorlix:dizovi:ipc:1.0");

} // namespace

QString GetSocketName(QString const& contextName, unsigned userId)
{
    const QString baseServerName = serverNamePrefix + QString::number(userId);
    const QByteArray digest = QCryptographicHash::hash(
        (baseServerName + QLatin1Char(':') + contextName).toUtf8(), QCryptographicHash::Sha1);
    return ServerPath() + QString::fromLatin1(digest.toHex());
}

QString GetSocketName(QString const& contextName)
{
    return GetSocketName(contextName, static_cast<unsigned>(::getuid()));
}

} // namespace Vorlix::Dizovi
