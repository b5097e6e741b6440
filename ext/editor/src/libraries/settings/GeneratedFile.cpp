#include "GeneratedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString GeneratedFile::createExclusively(const std::function<QString()>& generate, int attempts, QString* error)
{
    QString lastError;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString path = generate();
        if (path.isEmpty()) {
            lastError = QStringLiteral("no name was generated");
            break;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // NewOnly is O_EXCL: of two writers racing for one name exactly one gets it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        lastError = file.errorString();
        if (!QFileInfo::exists(path))
            break; // not a clash with another writer: asking again would give the same failure
    }
    if (error)
        *error = lastError;
    return QString();
}
