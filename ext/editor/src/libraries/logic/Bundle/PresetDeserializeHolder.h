#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Serialize {
class IDeserializer;
class IParser;
class ObjectStorage;
} // namespace Serialize

namespace Bundle {

class BundleDescription;
class DefaultContentExtractor;
class FlatReader;

// A preset bundle opened for reading. Its archive has been brought to the current layout: file
// contents inlined, the downloadable-content placeholder resolved and, for bundles of version 1 or
// less, the old preset types upgraded. The records read belong to the caller and its storage.
class DeserializeHolder
{
public:
    DeserializeHolder(QString const& folder, Serialize::ObjectStorage& storage);
    ~DeserializeHolder();

    DeserializeHolder(DeserializeHolder const&) = delete;
    DeserializeHolder& operator=(DeserializeHolder const&) = delete;

    operator Serialize::IDeserializer&();

private:
    void adapt();

    // Declared in the order of construction; the object reader goes first, before its parser.
    QString m_folder;
    QByteArray m_text;
    std::shared_ptr<FlatReader> m_reader;
    std::unique_ptr<BundleDescription> m_description;
    std::unique_ptr<DefaultContentExtractor> m_extractor;
    std::unique_ptr<Serialize::IParser> m_parser;
    std::unique_ptr<Serialize::IDeserializer> m_deserializer;
};

} // namespace Bundle
