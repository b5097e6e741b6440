#include "MimeUtils.h"

#include "Serialize/Cloner.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMimeData>

#include <glog/logging.h>

#include <exception>

namespace MimeUtils {

namespace {

bool matches(QFileInfo const& info, QSet<QString> const& patterns)
{
    return patterns.contains(QStringLiteral("*.") + info.suffix().toLower());
}

QSet<QString> projectPatterns()
{
    QStringList const list = Settings::projectFileOpenFilter().split(QLatin1Char(' '));
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

bool isUrlListContainsSupportedFile(QList<QUrl> const& urls, QSet<QString> const& patterns, bool acceptFolders)
{
    for (QUrl const& url : urls) {
        QFileInfo const info(url.toLocalFile());
        if (matches(info, patterns) || (acceptFolders && info.isDir()))
            return true;
    }
    return false;
}

bool isMimeDataContainsSupportedFile(QMimeData const* data, QSet<QString> const& patterns, bool acceptFolders)
{
    if (!data || !data->hasUrls())
        return false;
    return isUrlListContainsSupportedFile(data->urls(), patterns, acceptFolders);
}

bool isMimeDataContainsProjectFiles(QMimeData const* data)
{
    return isMimeDataContainsSupportedFile(data, projectPatterns(), false);
}

QStringList parseDirectory(QString const& folder, QStringList const& nameFilters)
{
    QDir const dir(folder);
    QStringList result;
    for (QFileInfo const& file : dir.entryInfoList(nameFilters, QDir::Files | QDir::NoSymLinks))
        result.append(file.absoluteFilePath());
    for (QFileInfo const& sub : dir.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        result.append(parseDirectory(sub.absoluteFilePath(), nameFilters));
    return result;
}

QStringList extractFiles(QMimeData const* data, QSet<QString> const& patterns)
{
    QStringList result;
    if (!data || !data->hasUrls())
        return result;
    QStringList const filters(patterns.begin(), patterns.end());
    for (QUrl const& url : data->urls()) {
        QString const local = url.toLocalFile();
        if (local.isEmpty())
            continue;
        QFileInfo const info(local);
        if (matches(info, patterns))
            result.append(info.absoluteFilePath());
        if (info.isDir())
            result.append(parseDirectory(info.absoluteFilePath(), filters));
    }
    return result;
}

QStringList extractProjectFiles(QMimeData const* data)
{
    return extractFiles(data, projectPatterns());
}

void packFiles(QMimeData* data, QList<QString> const& paths)
{
    if (!data)
        return;
    QList<QUrl> urls;
    for (QString const& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
}

namespace Details {

std::unique_ptr<Serialize::ISerializable> readArchive(QMimeData const* data, QString const& mimeType)
{
    if (!data || !data->hasFormat(mimeType))
        return {};
    QByteArray const bytes = data->data(mimeType);
    if (bytes.size() > maxArchiveBytes) {
        LOG(WARNING) << "Drag data of " << bytes.size() << " bytes under " << mimeType.toStdString() << " ignored";
        return {};
    }
    try {
        // Images and blobs that the archive names are not part of drag data.
        Serialize::ObjectStorage storage;
        // The extractor keeps a reference to its contents: they must outlive it.
        QMap<QString, QByteArray> const noContents;
        Serialize::LocalContentExtractor extractor(noContents);
        std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, storage));
        std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
        Serialize::ISerializable* root = nullptr;
        *reader& root;
        std::unique_ptr<Serialize::ISerializable> const read(root);
        reader.reset();
        parser.reset();
        // The storage goes with this call; a copy keeps alive whatever texts the records point to.
        return std::unique_ptr<Serialize::ISerializable>(Serialize::Cloner().cloneImpl(read.get()));
    } catch (std::exception const& error) {
        LOG(WARNING) << "Unreadable drag data under " << mimeType.toStdString() << ": " << error.what();
    } catch (...) {
        LOG(WARNING) << "Unreadable drag data under " << mimeType.toStdString();
    }
    return {};
}

} // namespace Details

} // namespace MimeUtils
