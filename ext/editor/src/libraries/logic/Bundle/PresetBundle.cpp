#include "Bundle/PresetBundle.h"

#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItem.h"
#include "Serialize/IContentExtractor.h"
#include "Serialize/IContentReceiver.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializer.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"
#include "Transition/Object.h"
#include "Types/Blob.h"
#include "Types/Image.h"

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamWriter>

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace Bundle {

namespace {

QString const kDescriptor = QStringLiteral("version.xml");
QString const kArchive = QStringLiteral("config.xml");
QString const kPreview = QStringLiteral("images/preview.png");
QString const kEmptyBlob = QStringLiteral("blob/.blob");
QString const kEmpty = QStringLiteral("empty");
int const kPresetVersion = 2;

bool isBundle(QString const& path)
{
    return QFileInfo(QDir(path).filePath(kDescriptor)).isFile();
}

void writeFile(QString const& folder, QString const& name, QByteArray const& bytes)
{
    QString const filePath = QDir(folder).filePath(name);
    QFileInfo(filePath).absoluteDir().mkpath(QStringLiteral("."));
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("Error while saving archive " + filePath.toStdString());
}

QByteArray descriptor()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setCodec("UTF-8");
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("versions"));
    xml.writeStartElement(QStringLiteral("project"));
    xml.writeAttribute(QStringLiteral("file"), kArchive);
    xml.writeAttribute(QStringLiteral("version"), QString::number(kPresetVersion));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Every image of a preset is its preview; blobs get the empty name.
class PresetReceiver : public Serialize::IContentReceiver
{
public:
    explicit PresetReceiver(QString folder)
        : m_folder(std::move(folder))
    { }

    QString const& PutImage(Types::Image const* image) override
    {
        if (!image)
            return kEmpty;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image->save(&buffer, "PNG", -1))
            bytes.clear();
        writeFile(m_folder, kPreview, bytes);
        return kPreview;
    }

    QString const& PutBlob(Types::Blob const* blob) override
    {
        if (!blob)
            return kEmpty;
        writeFile(m_folder, kEmptyBlob, *blob);
        return kEmptyBlob;
    }

private:
    QString m_folder;
};

// Reads only the bundle's own files: a name from the archive never leaves the folder.
class PresetExtractor : public Serialize::IContentExtractor
{
public:
    explicit PresetExtractor(QString folder)
        : m_folder(std::move(folder))
    { }

    Types::Image* GetImage(QString const& name) override
    {
        QByteArray bytes;
        if (!read(name, bytes))
            return nullptr;
        QImage image;
        if (!image.loadFromData(bytes, "PNG"))
            return nullptr;
        return new Types::Image(QPixmap::fromImage(image));
    }

    Types::Blob* GetBlob(QString const& name) override
    {
        QByteArray bytes;
        if (!read(name, bytes))
            return nullptr;
        return new Types::Blob(bytes);
    }

private:
    bool read(QString const& name, QByteArray& bytes) const
    {
        if (name != kPreview && name != kEmptyBlob)
            return false;
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
        return true;
    }

    QString m_folder;
};

QString const kDownloadablePlaceholder = QStringLiteral("#DOWNLOADABLE_PATH#");

// Where a location that names the downloadable-resources folder by its placeholder really points:
// cleaned, so that ".." cannot lead out of the folder, and empty when it lies outside it anyway.
QString downloadableLocation(QString const& value, QString const& folder)
{
    QString located = value;
    located.replace(kDownloadablePlaceholder, folder);
    QString const cleaned = QDir::cleanPath(QFileInfo(located).absoluteFilePath());
    QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (folder.isEmpty() || !cleaned.startsWith(root)) {
        LOG(WARNING) << "Import location outside the downloadable resources folder dropped: "
                     << located.toUtf8().constData();
        return {};
    }
    return cleaned;
}

// Stock import items name the downloadable-resources folder by a placeholder in their location. It
// is replaced in the document, not in the text, so that a folder holding &, < or " stays valid XML.
QByteArray withDownloadableLocations(QByteArray const& text, QString const& folder)
{
    QDomDocument document;
    if (!document.setContent(text))
        return text;
    QDomNodeList const archives = document.elementsByTagName(QStringLiteral("Archive"));
    if (archives.size() != 1)
        return text;
    bool adapted = false;
    QDomNodeList const roots = archives.at(0).toElement().elementsByTagName(QStringLiteral("RootObject"));
    for (int i = 0; i < roots.size(); ++i) {
        QDomElement const root = roots.at(i).toElement();
        if (root.attribute(QStringLiteral("type")) != QLatin1String("Import::Object"))
            continue;
        QDomElement location = root.elementsByTagName(QStringLiteral("location")).at(0).toElement();
        QString const value = location.attribute(QStringLiteral("value"));
        if (location.isNull() || !value.contains(kDownloadablePlaceholder))
            continue;
        location.setAttribute(QStringLiteral("value"), downloadableLocation(value, folder));
        adapted = true;
    }
    return adapted ? document.toByteArray(4) : text;
}

std::string details(std::exception const& error)
{
    return boost::diagnostic_information(error);
}

} // namespace

QList<QString> findBundles(QString const& path)
{
    if (isBundle(path))
        return {path};
    QList<QString> result;
    // Hidden folders (a file manager's or a version control's) hold no presets.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        QString const sub = it.next();
        if (isBundle(sub))
            result.append(sub);
        else
            result.append(findBundles(sub));
    }
    return result;
}

QList<QString> presetBundleFiles()
{
    return {kDescriptor, kPreview, kEmptyBlob, kArchive};
}

template <class T> bool load(QString const& path, EditorCollection::PersistentItem<T>*& item)
{
    try {
        Serialize::ObjectStorage storage;
        QFile file(QDir(path).filePath(kArchive));
        if (!isBundle(path) || !file.open(QIODevice::ReadOnly))
            throw std::runtime_error("Could not open bundle " + path.toStdString());
        QByteArray text = file.readAll();
        if constexpr (std::is_same_v<T, Import::Object>)
            text = withDownloadableLocations(text, Settings::downloadableResourcesPath());
        PresetExtractor extractor(path);
        std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(text, extractor, storage));
        std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
        Serialize::ISerializable* root = nullptr;
        *reader& root;
        reader.reset();
        parser.reset();
        if (!root) {
            item = nullptr;
            return false;
        }
        auto* loaded = dynamic_cast<EditorCollection::PersistentItem<T>*>(root);
        if (!loaded) {
            delete root;
            throw std::bad_cast();
        }
        // The stored preview dies with the storage.
        if (loaded->preview)
            loaded->preview = new Types::Image(static_cast<QPixmap const&>(*loaded->preview));
        item = loaded;
        return true;
    } catch (std::exception const& error) {
        LOG(WARNING) << "Could not load persistent item from path " << path.toUtf8().constData()
                     << ". Details: " << details(error);
    }
    return false;
}

template <class T> bool store(QString const& path, EditorCollection::PersistentItem<T> const* item)
{
    try {
        if (!QDir().mkpath(path))
            throw std::runtime_error("Error while saving archive " + path.toStdString());
        writeFile(path, kDescriptor, descriptor());
        PresetReceiver receiver(path);
        QByteArray bytes;
        {
            std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
            std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
            *writer& static_cast<Serialize::ISerializable const*>(item);
        }
        writeFile(path, kArchive, bytes);
        return true;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while saving persistent item on path: " << path.toUtf8().constData()
                   << ". Details: " << details(error);
    }
    return false;
}

template bool load(QString const&, EditorCollection::PersistentItem<Transition::Object>*&);
template bool load(QString const&, EditorCollection::PersistentItem<Effect::Object>*&);
template bool load(QString const&, EditorCollection::PersistentItem<Overlay::Preset>*&);
template bool load(QString const&, EditorCollection::PersistentItem<Import::Object>*&);
template bool store(QString const&, EditorCollection::PersistentItem<Transition::Object> const*);
template bool store(QString const&, EditorCollection::PersistentItem<Effect::Object> const*);
template bool store(QString const&, EditorCollection::PersistentItem<Overlay::Preset> const*);
template bool store(QString const&, EditorCollection::PersistentItem<Import::Object> const*);

} // namespace Bundle
