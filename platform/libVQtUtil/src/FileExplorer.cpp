#include "libVQtUtil/FileExplorer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Vorlix::Util {

bool ExploreSingleFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QUrl file = QUrl::fromLocalFile(info.absoluteFilePath());

    // The freedesktop file-manager interface selects the item; dbus-send gets every part as its own argument.
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (!dbusSend.isEmpty() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QStringList arguments = {
            QStringLiteral("--session"),
            QStringLiteral("--print-reply"),
            QStringLiteral("--dest=org.freedesktop.FileManager1"),
            QStringLiteral("--type=method_call"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
            QStringLiteral("array:string:") + QString::fromUtf8(file.toEncoded()),
            QStringLiteral("string:"),
        };
        QProcess process;
        process.start(dbusSend, arguments);
        if (process.waitForFinished(3000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
}

} // namespace Vorlix::Util
