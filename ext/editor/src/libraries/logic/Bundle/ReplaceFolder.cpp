#include "Bundle/ReplaceFolder.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <sys/stat.h>

namespace Bundle {

namespace {

bool renamePath(QString const& from, QString const& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool exists(QString const& path, struct stat& status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QLatin1String const kAside(".old-");

} // namespace

bool isSetAsideName(QString const& name)
{
    // "." + at most 64 characters of the target's name + ".old-" + 32 hexadecimal digits.
    int const at = name.length() - 32 - kAside.size();
    if (!name.startsWith(QLatin1Char('.')) || at < 1 || name.midRef(at, kAside.size()) != kAside)
        return false;
    for (QChar const c : name.midRef(at + kAside.size())) {
        if (!c.isDigit() && (c < QLatin1Char('a') || c > QLatin1Char('f')))
            return false;
    }
    return true;
}

ReplaceResult ReplaceFolder(QString const& staged, QString const& target)
{
    struct stat status
    {
    };
    QString aside;
    if (exists(target, status)) {
        QFileInfo const info(target);
        aside = info.absolutePath() + QLatin1String("/.") + info.fileName().left(64) + kAside
            + QUuid::createUuid().toString(QUuid::Id128);
        if (!renamePath(target, aside))
            return ReplaceResult::CannotMoveAside;
    }
    if (!renamePath(staged, target)) {
        if (!aside.isEmpty())
            renamePath(aside, target);
        return ReplaceResult::CannotMoveIn;
    }
    if (aside.isEmpty())
        return ReplaceResult::Replaced;
    bool const removed = S_ISDIR(status.st_mode) ? QDir(aside).removeRecursively() : QFile::remove(aside);
    if (!removed)
        LOG(WARNING) << "Could not remove the replaced folder " << aside.toUtf8().constData();
    return ReplaceResult::Replaced;
}

} // namespace Bundle
