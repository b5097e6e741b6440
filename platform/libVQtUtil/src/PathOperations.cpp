#include "libVQtUtil/PathOperations.h"

#include "libVQtUtil/FileExplorer.h"

#include <corebase/IoPathQt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QValidator>

namespace Vorlix::Util {

namespace {

QString ToQString(const ioPath& path)
{
    return QString::fromStdString(path.string());
}

class FilenameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        if (input.contains(QLatin1Char('/')) || input.contains(QChar(0)))
            return Invalid;
        return input.isEmpty() ? Intermediate : Acceptable;
    }
};

} // namespace

QValidator* GetFilenameValidator(QObject* owner)
{
    static const QString name = QStringLiteral("filenameValidator");
    if (!owner) {
        static FilenameValidator shared;
        return &shared;
    }
    if (auto* existing = owner->findChild<QValidator*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto* validator = new FilenameValidator(owner);
    validator->setObjectName(name);
    return validator;
}

bool IsThisPathValid(const QString& path, QString* reason)
{
    static const QRegularExpression forbidden(QStringLiteral("[:*?\"<>|]"));
    const QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(path)).trimmed();
    for (const QString& part : cleaned.split(QDir::separator(), Qt::KeepEmptyParts)) {
        if (!part.contains(forbidden))
            continue;
        // A drive prefix ("C:") is allowed once, at the very start.
        if (path.startsWith(part) && path.indexOf(part, 1) < 0)
            continue;
        if (reason)
            *reason = QObject::tr("Unsupported symbols");
        return false;
    }
    return true;
}

bool ExploreFile(const ioPath& path)
{
    const QString text = ToQString(path);
    return !text.isEmpty() && QFileInfo::exists(text) && ExploreSingleFile(text);
}

bool MoveToTrash(const ioPath& path)
{
    const QString text = ToQString(path);
    return !text.isEmpty() && QFile::moveToTrash(text);
}

bool RemoveFile(const ioPath& path)
{
    const QString text = ToQString(path);
    const QFileInfo info(text);
    if (text.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    if (info.isDir() && !info.isSymLink())
        return QDir(text).removeRecursively();
    return QFile::remove(text);
}

} // namespace Vorlix::Util
