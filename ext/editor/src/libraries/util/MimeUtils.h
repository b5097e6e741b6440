#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QMimeData;

namespace Serialize {
class ISerializable;
}

// What every drop target of the editor uses: testing drag data for supported files, collecting them
// (folders walked), packing files into drag data and reading an archived object out of it.
// Patterns are "*." and a lower-case extension ("*.vpack").
namespace MimeUtils {

bool isMimeDataContainsSupportedFile(QMimeData const* data, QSet<QString> const& patterns, bool acceptFolders);
bool isUrlListContainsSupportedFile(QList<QUrl> const& urls, QSet<QString> const& patterns, bool acceptFolders);
bool isMimeDataContainsProjectFiles(QMimeData const* data);

// The matching files of the folder (no symbolic links), then those of each subfolder, depth first.
// Name filters ignore case.
QStringList parseDirectory(QString const& folder, QStringList const& nameFilters);
QStringList extractFiles(QMimeData const* data, QSet<QString> const& patterns);
QStringList extractProjectFiles(QMimeData const* data);

void packFiles(QMimeData* data, QList<QString> const& paths);

// Drag data above this size is never read as an archive.
constexpr int maxArchiveBytes = 16 * 1024 * 1024;

namespace Details {
// The root object of the archive stored under the mime type, or null: data that is missing, too
// large or unreadable gives none (and is logged).
std::unique_ptr<Serialize::ISerializable> readArchive(QMimeData const* data, QString const& mimeType);
} // namespace Details

// The object archived under the mime type, owned by the caller; null when the data holds none or
// holds an object of another type (drag data may come from any program).
template <class T> T* deserializeFromMimedata(QMimeData const* data, QString const& mimeType)
{
    std::unique_ptr<Serialize::ISerializable> root = Details::readArchive(data, mimeType);
    T* object = dynamic_cast<T*>(root.get());
    if (object)
        root.release();
    return object;
}

} // namespace MimeUtils
