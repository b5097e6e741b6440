#include "Bundle/PresetBundle.h"

#include "Bundle/BundleDescription.h"
#include "Bundle/DescriptionParseRules.h"
#include "Bundle/FlatReader.h"
#include "Bundle/FlatWriter.h"
#include "Bundle/PresetDeserializeHolder.h"
#include "Bundle/PresetWriter.h"
#include "Bundle/ReplaceFolder.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItem.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/ReadGraph.h"
#include "Serialize/XmlArchive.h"
#include "Types/Image.h"

#include <corebase/Exception.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace Bundle {

namespace {

QString const kDescriptor = QStringLiteral("version.xml");
QString const kManifest = QStringLiteral("config.xml");

bool isBundle(QString const& folder)
{
    return QFileInfo(QDir(folder).filePath(kDescriptor)).isFile();
}

// Where a new bundle is written. A bundle already in the folder is replaced only once the new one is
// complete: it is written into a hidden sibling that is swapped in, so a failed store leaves the old
// bundle whole. Anything else (a missing folder, one without a bundle) is written in place.
class Destination
{
public:
    explicit Destination(QString const& folder)
        : m_folder(folder)
    {
        if (!QFileInfo(folder).isDir() || !isBundle(folder))
            return;
        // Beside the real folder, so that a link to a bundle keeps leading to the new one.
        m_folder = QFileInfo(folder).canonicalFilePath();
        QFileInfo const real(m_folder);
        m_staging.emplace(
            real.absolutePath() + QLatin1String("/.") + real.fileName().left(64) + QLatin1String(".new-XXXXXX"));
        if (!m_staging->isValid())
            fail(QStringLiteral("Can not create a folder beside %1").arg(m_folder));
    }

    QString path() const { return m_staging ? m_staging->path() : m_folder; }

    // Puts a staged bundle in place of the old one, which is removed afterwards.
    void commit()
    {
        if (!m_staging)
            return;
        QFile::setPermissions(m_staging->path(), QFileInfo(m_folder).permissions());
        switch (ReplaceFolder(m_staging->path(), m_folder)) {
        case ReplaceResult::CannotMoveAside:
            fail(QStringLiteral("Can not move %1 aside").arg(m_folder));
        case ReplaceResult::CannotMoveIn:
            fail(QStringLiteral("Can not move the new bundle to %1").arg(m_folder));
        case ReplaceResult::Replaced:
            break;
        }
        m_staging->setAutoRemove(false);
    }

private:
    [[noreturn]] static void fail(QString const& text) { VORLIX_THROW(Vorlix::RuntimeException, text.toStdString()); }

    QString m_folder;
    // Removes what was staged unless committed.
    std::optional<QTemporaryDir> m_staging;
};

std::string details(std::exception const& error)
{
    return boost::diagnostic_information(error);
}

} // namespace

DescriptionParseRules createParseRules()
{
    return DescriptionParseRules(kDescriptor, kManifest);
}

int GetCurrentVersion(QString const& folder)
{
    return BundleDescription(std::make_shared<FlatReader>(folder), createParseRules()).bundleVersion();
}

QStringList findBundles(QString const& folder)
{
    if (isBundle(folder))
        return {folder};
    QStringList result;
    // Hidden folders (a file manager's, or a replaced bundle not yet removed) hold no presets.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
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
    return {kDescriptor, QStringLiteral("images/preview.png"), QStringLiteral("blob/.blob"), kManifest};
}

template <class T> bool load(QString const& folder, EditorCollection::PersistentItem<T>*& item)
{
    try {
        Serialize::ObjectStorage storage;
        DeserializeHolder holder(folder, storage);
        Serialize::ISerializable* root = nullptr;
        static_cast<Serialize::IDeserializer&>(holder) & root;
        if (!root) {
            item = nullptr;
            return false;
        }
        auto* loaded = dynamic_cast<EditorCollection::PersistentItem<T>*>(root);
        if (!loaded) {
            std::string const type = root->GetNameInArchive();
            Serialize::DestroyReadGraph(root);
            VORLIX_THROW(Vorlix::RuntimeException, "The root object is a " + type);
        }
        // The preview read belongs to the storage, which goes at the end of this scope.
        if (loaded->preview)
            loaded->preview = new Types::Image(static_cast<QPixmap const&>(*loaded->preview));
        item = loaded;
        return true;
    } catch (std::exception const& error) {
        LOG(WARNING) << "Could not load persistent item from path " << folder.toUtf8().constData()
                     << ". Details: " << details(error);
    }
    return false;
}

template <class T> bool store(QString const& folder, EditorCollection::PersistentItem<T> const* item)
{
    try {
        Destination destination(folder);
        {
            auto const writer = std::make_shared<FlatWriter>(destination.path());
            PresetWriter receiver(writer);
            QByteArray bytes;
            {
                std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
                std::unique_ptr<Serialize::ISerializer> serializer(Serialize::ISerializer::MakeSerializer(*formatter));
                *serializer& static_cast<Serialize::ISerializable const*>(item);
            }
            receiver.AddPresetContent(bytes);
        }
        destination.commit();
        return true;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while saving persistent item on path: " << folder.toUtf8().constData()
                   << ". Details: " << details(error);
    }
    return false;
}

bool remove(QString const& folder)
{
    if (folder.isEmpty())
        return false;
    // A link is never followed: what it points to may be anywhere.
    if (QFileInfo(folder).isSymLink())
        return QFile::remove(folder);
    return QDir(folder).removeRecursively();
}

template bool load(QString const&, EditorCollection::PersistentItem<Overlay::Preset>*&);
template bool load(QString const&, EditorCollection::PersistentItem<Import::Object>*&);
template bool store(QString const&, EditorCollection::PersistentItem<Overlay::Preset> const*);
template bool store(QString const&, EditorCollection::PersistentItem<Import::Object> const*);

} // namespace Bundle
