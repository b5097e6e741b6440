#include "libApplication/Platform.h"

#include <QCoreApplication>
#include <QDir>

namespace Vorlix::App {

ioPath GetPathToResources()
{
    const QByteArray fromEnv = qgetenv("KLIPWERK_RESOURCES");
    if (!fromEnv.isEmpty())
        return ioPath(QDir::cleanPath(QString::fromLocal8Bit(fromEnv)).toUtf8().toStdString());
    if (QCoreApplication::instance())
        return ioPath(QCoreApplication::applicationDirPath().toUtf8().toStdString());
    return ioPath(QDir::currentPath().toUtf8().toStdString());
}

void HighDpiFix()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

void UseDesktopOpenGL()
{
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
}

} // namespace Vorlix::App
