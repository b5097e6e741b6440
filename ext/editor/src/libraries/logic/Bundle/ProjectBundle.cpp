#include "Bundle/ProjectBundle.h"

#include "Bundle/BundleDescription.h"
#include "Bundle/BundleWriter.h"
#include "Bundle/DescriptionParseRules.h"
#include "Bundle/WriteVersionsFile.h"
#include "Bundle/ZipReader.h"
#include "Bundle/ZipWriter.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"

#include <corebase/Exception.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <quazip/quazip.h>

#include <QUuid>

#include <memory>

namespace {
int const kCurrentVersion = 22;
int const kOldestVersion = 2;

// Writes root's graph through a formatter made over bytes with receiver; the formatter is
// deleted after the writer, which completes the archive text.
void writeArchive(QByteArray& bytes, Serialize::IContentReceiver& receiver, Serialize::ISerializable const* root)
{
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    {
        std::unique_ptr<Serialize::ISerializer> serializer(Serialize::ISerializer::MakeSerializer(*formatter));
        *serializer& root;
    }
}
} // namespace

// --- BundleWriter ---

BundleWriter::BundleWriter(std::shared_ptr<Bundle::IContentWriter> const& writer)
    : Bundle::AbstractContentReceiver(writer)
    , m_writer(writer)
    , m_rules(State::createParseRules())
{
    Bundle::WriteVersionsFile(kCurrentVersion, m_writer, m_rules);
}

BundleWriter::~BundleWriter() = default;

void BundleWriter::AddProjetContent(QByteArray const& bytes)
{
    m_writer->AddContent(m_rules.manifestName, bytes);
}

QString BundleWriter::GenerateImageUuid(Types::Image const*)
{
    return QUuid::createUuid().toString();
}

QString BundleWriter::GenerateBlobUuid(Types::Blob const*)
{
    return QUuid::createUuid().toString();
}

// --- free functions ---

namespace Bundle {

void ValidateBundle(QString const& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        VORLIX_THROW(Vorlix::Exception,
            QStringLiteral("Saved archive %1 can not be opened again. Error: %2")
                .arg(path)
                .arg(zip.getZipError())
                .toStdString());
    }
    zip.close();
}

} // namespace Bundle

namespace State {

Bundle::DescriptionParseRules createParseRules()
{
    return Bundle::DescriptionParseRules(QStringLiteral("versions.xml"), QStringLiteral("project.xml"));
}

bool WriteBundle(QString const& path, Serialize::ISerializable const* root, QString* failure)
{
    try {
        {
            auto const zip = std::make_shared<Bundle::ZipWriter>(path);
            auto receiver = std::make_unique<BundleWriter>(zip);
            QByteArray archive;
            writeArchive(archive, *receiver, root);
            receiver->AddProjetContent(archive);
            receiver.reset();
            // Finishing here rather than on release lets a failed commit be reported.
            zip->finish();
        }
        Bundle::ValidateBundle(path);
        return true;
    } catch (Vorlix::Exception const& error) {
        LOG(ERROR) << "Error while operating with archive: " << boost::diagnostic_information(error);
        if (failure) {
            std::string const reason = error.reason();
            *failure = QString::fromStdString(reason.empty() ? error.description() : reason);
        }
        return false;
    }
}

void WriteBundle(QByteArray& bytes, QMap<QString, QByteArray>& blobs, Serialize::ISerializable const* root)
{
    Serialize::LocalContentReceiver receiver(blobs);
    writeArchive(bytes, receiver, root);
}

int GetBundleVersion(QString const& path)
{
    auto const reader = std::make_shared<Bundle::ZipReader>(path);
    return Bundle::BundleDescription(reader, createParseRules()).bundleVersion();
}

int GetSupportedMinVersion()
{
    return kOldestVersion;
}

int GetSupportedMaxVersion()
{
    return kCurrentVersion;
}

} // namespace State
