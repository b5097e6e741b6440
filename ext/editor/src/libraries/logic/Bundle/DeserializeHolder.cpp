#include "Bundle/DeserializeHolder.h"

#include "Bundle/BundleDescription.h"
#include "Bundle/DefaultContentExtractor.h"
#include "Bundle/ProjectBundle.h"
#include "Bundle/ZipReader.h"
#include "Project/AdaptOldVersions.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/XmlArchive.h"

#include <corebase/Exception.h>

#include <glog/logging.h>

namespace State {

class DeserializeHolder::Impl
{
public:
    // Declared in the order of construction; members go in reverse, the reader before the parser.
    QByteArray text;
    std::shared_ptr<Bundle::IContentReader> reader;
    std::shared_ptr<Bundle::BundleDescription> description;
    std::shared_ptr<Bundle::DefaultContentExtractor> extractor;
    std::unique_ptr<Serialize::LocalContentExtractor> localExtractor;
    std::unique_ptr<Serialize::IParser> parser;
    std::unique_ptr<Serialize::IDeserializer> deserializer;
};

DeserializeHolder::DeserializeHolder(QString const& path, Serialize::ObjectStorage& storage)
    : d(std::make_unique<Impl>())
{
    d->reader = std::make_shared<Bundle::ZipReader>(path);
    d->description = std::make_shared<Bundle::BundleDescription>(d->reader, createParseRules());
    d->extractor = std::make_shared<Bundle::DefaultContentExtractor>(d->reader);

    // A bundle without a readable manifest is damaged; say so instead of reading an empty graph.
    QString const manifest = d->description->manifestFile();
    if (manifest.isEmpty() || !d->reader->GetContent(manifest, d->text)) {
        QString const text = QStringLiteral("Project bundle %1 has no readable archive %2")
                                 .arg(path, manifest.isEmpty() ? QStringLiteral("(none named)") : manifest);
        LOG(ERROR) << text.toStdString();
        VORLIX_THROW(Vorlix::RuntimeException, text.toStdString());
    }

    int const version = d->description->bundleVersion();
    if (!Project::needsUpgrade(version)) {
        // A current archive is read as it is: the chain would only re-indent it, at the cost of a second parse.
        bool plain = false;
        d->parser.reset(Serialize::MakeParser(d->text, *d->extractor, storage, &plain));
        if (plain) {
            d->deserializer.reset(Serialize::IDeserializer::MakeDeserializer(*d->parser));
            return;
        }
        // What the reader does not take as it is goes the chain's way, with its messages and its rewrite.
        d->parser.reset();
    }
    Project::adaptOldVersions(version, d->text);

    d->parser.reset(Serialize::MakeParser(d->text, *d->extractor, storage));
    d->deserializer.reset(Serialize::IDeserializer::MakeDeserializer(*d->parser));
}

DeserializeHolder::DeserializeHolder(
    QByteArray const& bytes, QMap<QString, QByteArray> const& blobs, Serialize::ObjectStorage& storage)
    : d(std::make_unique<Impl>())
{
    d->text = bytes;
    d->localExtractor = std::make_unique<Serialize::LocalContentExtractor>(blobs);
    d->parser.reset(Serialize::MakeParser(d->text, *d->localExtractor, storage));
    d->deserializer.reset(Serialize::IDeserializer::MakeDeserializer(*d->parser));
}

DeserializeHolder::~DeserializeHolder()
{
    // The reader goes before the parser it reads from.
    d->deserializer.reset();
    d->parser.reset();
}

DeserializeHolder::operator Serialize::IDeserializer&()
{
    return *d->deserializer;
}

} // namespace State
