#include "State/BundleBytes.h"

#include "Bundle/BundleWriter.h"
#include "Bundle/IContentWriter.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/XmlArchive.h"

#include <corebase/Exception.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>

#include <memory>

namespace State {

namespace {
// Keeps the entries as they come.
class EntryCollector : public Bundle::IContentWriter
{
public:
    bool AddContent(QString const& name, QByteArray const& bytes) override
    {
        entries.emplace_back(name, bytes);
        return true;
    }

    BundleEntries entries;
};
} // namespace

BundleEntries BundleContent(Serialize::ISerializable const* root)
{
    auto const collector = std::make_shared<EntryCollector>();
    {
        auto receiver = std::make_unique<BundleWriter>(collector);
        QByteArray archive;
        {
            std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(archive, *receiver));
            std::unique_ptr<Serialize::ISerializer> serializer(Serialize::ISerializer::MakeSerializer(*formatter));
            *serializer& root;
        }
        receiver->AddProjetContent(archive);
    }
    return std::move(collector->entries);
}

QByteArray ZipEntries(BundleEntries const& entries)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QuaZip zip;
        zip.setIoDevice(&buffer);
        zip.setAutoClose(false);
        if (!zip.open(QuaZip::mdCreate))
            VORLIX_THROW(Vorlix::Exception, "Can not create ZIP archive in memory");
        for (auto const& entry : entries) {
            QuaZipFile file(&zip);
            if (!file.open(
                    QIODevice::WriteOnly, QuaZipNewInfo(entry.first), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
                VORLIX_THROW(Vorlix::Exception,
                    QStringLiteral("Can not open file %1 in archive for writing").arg(entry.first).toStdString());
            qint64 const written = file.write(entry.second);
            file.close();
            if (written != entry.second.size() || file.getZipError() != ZIP_OK)
                VORLIX_THROW(Vorlix::Exception,
                    QStringLiteral("Can not write content to file %1 in archive").arg(entry.first).toStdString());
        }
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            VORLIX_THROW(Vorlix::Exception, "Can not complete ZIP archive in memory");
    }
    return bytes;
}

QByteArray BundleBytes(Serialize::ISerializable const* root)
{
    return ZipEntries(BundleContent(root));
}

} // namespace State
