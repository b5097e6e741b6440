// The search for media files of a project that are no longer at their stored paths.
#include "Filesystem.h"

#include "Dialog.h"

#include <formatconf/FileFormats.h>
#include <libVQtUi/StandardDialogs.h>
#include <libVQtUtil/StringConversion.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QSet>

using Vorlix::Conf::FileFormats;

namespace Filesystem {

namespace {

QSet<QString> extensionsOf(const char* group)
{
    QSet<QString> result;
    for (const std::string& text : Vorlix::Conf::GetSupportedFormatExtensions(group)) {
        for (const QString& piece : Vorlix::Util::Utf8ToQString(text).split(QLatin1Char(';'), Qt::KeepEmptyParts))
            result.insert(piece);
    }
    return result;
}

} // namespace

bool findMissingFiles(QStringList paths, QMap<QString, QString>& replacements)
{
    while (!paths.isEmpty()) {
        const QString path = paths.takeFirst();
        const QFileInfo info(path);
        switch (Dialog::alertMissingFile(info.fileName(), info.absolutePath())) {
        case Dialog::Abort:
            return false;
        case Dialog::Skip:
            replacements[path] = path;
            break;
        case Dialog::Browse: {
            const QString found = findMissingFile(path);
            if (found.isEmpty()) {
                // The dialog was cancelled: ask about the same file again.
                paths.prepend(path);
                break;
            }
            replacements[path] = found;
            // Files moved together with this one keep their place relative to it.
            const QDir oldFolder(info.absolutePath());
            const QDir newFolder(QFileInfo(found).absolutePath());
            QStringList resolved;
            for (const QString& remaining : std::as_const(paths)) {
                const QString candidate = cleanPath(newFolder.absoluteFilePath(oldFolder.relativeFilePath(remaining)));
                if (QFileInfo::exists(candidate)) {
                    replacements[remaining] = candidate;
                    resolved << remaining;
                }
            }
            for (const QString& done : std::as_const(resolved))
                paths.removeAll(done);
            break;
        }
        }
    }
    return true;
}

QString findMissingFile(QString path)
{
    const QSet<QString> video = extensionsOf(FileFormats::GROUP_ALL_VIDEO);
    const QSet<QString> images = extensionsOf(FileFormats::GROUP_ALL_IMAGES);
    const QSet<QString> audio = extensionsOf(FileFormats::GROUP_ALL_AUDIO);
    const QSet<QString> dvd = extensionsOf(FileFormats::GROUP_DVD);

    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();

    QString start = info.absolutePath();
    if (start.isEmpty() || !QDir(start).exists()) {
        // Each later kind wins: an extension of both video and audio starts in the music folder.
        if (video.contains(extension))
            start = moviesLocation();
        if (images.contains(extension))
            start = picturesLocation();
        if (audio.contains(extension))
            start = musicLocation();
    }

    std::vector<std::string> groups;
    if (!dvd.contains(extension)) {
        if (video.contains(extension))
            groups.push_back(FileFormats::GROUP_ALL_VIDEO);
        if (images.contains(extension))
            groups.push_back(FileFormats::GROUP_ALL_IMAGES);
        if (audio.contains(extension))
            groups.push_back(FileFormats::GROUP_ALL_AUDIO);
    }
    if (groups.empty())
        return QString();

    const QString filter = Details::getExtFilterForDialog(groups);
    QString selected = filter;
    const QString chosen
        = Vorlix::Gui::StandardDialogs::getOpenFileName(nullptr, QObject::tr("Find missing file: ") + info.fileName(),
            start, filter, &selected, QFileDialog::HideNameFilterDetails);
    return chosen.isEmpty() ? QString() : cleanPath(chosen);
}

} // namespace Filesystem
