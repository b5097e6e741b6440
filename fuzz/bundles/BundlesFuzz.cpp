// Feeds arbitrary bytes to everything that reads a project file: as a zip file to the version query,
// the project opening (descriptor, manifest, upgrade chain, archive reader, images and blobs) and
// the extraction; as archive text of any version to the upgrade chain and the archive reader.
#include "Bundle/DeserializeHolder.h"
#include "Bundle/ExtractAll.h"
#include "Bundle/ProjectBundle.h"
#include "Project/AdaptOldVersions.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializable.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include "../ProjectSeeds.h"

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace {

QTemporaryDir* workFolder = nullptr;

QString workPath(QString const& name)
{
    return workFolder->filePath(name);
}

void readGraph(Serialize::IDeserializer& reader)
{
    Serialize::ISerializable* root = nullptr;
    reader& root;
    // Records do not own what they point to; only the root is freed here.
    delete root;
}

void fuzzBundle(QByteArray const& bytes)
{
    QString const path = workPath(QStringLiteral("input.kwp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes);
    }
    State::GetBundleVersion(path);
    try {
        Serialize::ObjectStorage storage;
        State::DeserializeHolder holder(path, storage);
        readGraph(holder);
    } catch (std::exception const&) { }
    Bundle::ExtractLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 64;
    QString const folder = workPath(QStringLiteral("extracted"));
    Bundle::ExtractAll(path, folder, limits);
    QDir(folder).removeRecursively();
}

void fuzzArchive(int version, QByteArray const& bytes)
{
    QByteArray text = bytes;
    Project::adaptOldVersions(version, text);
    try {
        QMap<QString, QByteArray> const content;
        Serialize::LocalContentExtractor extractor(content);
        Serialize::ObjectStorage storage;
        std::unique_ptr<Serialize::IParser> const parser(Serialize::MakeParser(text, extractor, storage));
        std::unique_ptr<Serialize::IDeserializer> const reader(Serialize::IDeserializer::MakeDeserializer(*parser));
        readGraph(*reader);
    } catch (std::exception const&) { }
}

// Seeds: a project bundle of a small timeline, and its archive text.
void writeSeeds(QString const& folder)
{
    QDir().mkpath(folder);
    Timeline::Object timeline;
    Timeline::Clip clip;
    clip.type = static_cast<Timeline::Clip::ClipType>(1);
    timeline.clips[&clip].track = static_cast<TrackTypes::TrackType>(16);
    FuzzSeeds::writeProjectSeeds(folder, &timeline);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The readers log every failure; keep the fuzzer fast.
    FLAGS_minloglevel = google::GLOG_FATAL;
    google::InitGoogleLogging("bundles_fuzz");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Images are pixmaps, which need a GUI application.
    static QGuiApplication application(*argc, *argv);
    workFolder = new QTemporaryDir;
    QByteArray const seeds = qgetenv("KW_BUNDLES_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray const rest(reinterpret_cast<char const*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] % 2 == 0) {
        fuzzBundle(rest);
    } else if (!rest.isEmpty()) {
        fuzzArchive(static_cast<int8_t>(rest[0]), rest.mid(1));
    }
    return 0;
}
