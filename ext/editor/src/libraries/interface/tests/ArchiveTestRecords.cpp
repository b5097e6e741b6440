#include "ArchiveTestRecords.h"

#include "Serialize/Archive.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/Predeclare.h"
#include "Serialize/Resolver.h"
#include "Serialize/SerializerFake.h"
#include "Serialize/XmlArchive.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QXmlStreamReader>

namespace ArchiveTest {

namespace {
Serialize::Registrator const s_part("ArchiveTest::Part", new Part::Creator);
Serialize::Registrator const s_node("ArchiveTest::Node", new Node::Creator);
Serialize::Registrator const s_derived("ArchiveTest::Derived", new Derived::Creator);
} // namespace

std::string Part::GetNameInArchive() const
{
    return "ArchiveTest::Part";
}

template <class Archive> void Part::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "value", value);
    Serialize::field(archive, "label", label);
}

void Part::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Part::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Part::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

std::string Node::GetNameInArchive() const
{
    return "ArchiveTest::Node";
}

template <class Archive> void Node::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "flag", flag);
    Serialize::field(archive, "number", number);
    Serialize::field(archive, "unsignedNumber", unsignedNumber);
    Serialize::field(archive, "big", big);
    Serialize::field(archive, "unsignedBig", unsignedBig);
    Serialize::field(archive, "real", real);
    Serialize::field(archive, "colour", colour);
    Serialize::field(archive, "text", text);
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "image", image);
    Serialize::field(archive, "blob", blob);
    Serialize::field(archive, "next", next);
    Serialize::field(archive, "any", any);
    Serialize::field(archive, "part", part);
    Serialize::field(archive, "children", children);
    Serialize::field(archive, "parts", parts);
    Serialize::field(archive, "labels", labels);
    Serialize::field(archive, "numbers", numbers);
}

void Node::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Node::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Node::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

std::string Derived::GetNameInArchive() const
{
    return "ArchiveTest::Derived";
}

template <class Archive> void Derived::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Node>(archive, *this);
    Serialize::field(archive, "extra", extra);
}

void Derived::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Derived::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Derived::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

std::string Unregistered::GetNameInArchive() const
{
    return "ArchiveTest::Unregistered";
}

void Unregistered::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Unregistered::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Unregistered::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

QByteArray write(Serialize::ISerializable const* root, QMap<QString, QByteArray>& contents)
{
    QByteArray bytes;
    Serialize::LocalContentReceiver receiver(contents);
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
    (*writer) & root;
    writer.reset();
    formatter.reset();
    return bytes;
}

QByteArray write(Serialize::ISerializable const* root)
{
    QMap<QString, QByteArray> contents;
    return write(root, contents);
}

Serialize::ISerializable* read(
    QByteArray const& bytes, QMap<QString, QByteArray> const& contents, Serialize::ObjectStorage& storage)
{
    Serialize::LocalContentExtractor extractor(contents);
    std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, storage));
    std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
    Serialize::ISerializable* root = nullptr;
    (*reader) & root;
    return root;
}

Serialize::ISerializable* read(QByteArray const& bytes, Serialize::ObjectStorage& storage)
{
    QMap<QString, QByteArray> const contents;
    return read(bytes, contents, storage);
}

QStringList outline(QByteArray const& bytes)
{
    QStringList lines;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString line = QString(depth * 2, QLatin1Char(' ')) + reader.name().toString();
            for (QXmlStreamAttribute const& attribute : reader.attributes())
                line += QStringLiteral(" %1=%2").arg(attribute.name().toString(), attribute.value().toString());
            lines << line;
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return lines;
}

void deleteGraph(Serialize::ISerializable* root)
{
    if (!root)
        return;
    Serialize::Resolver reached;
    std::deque<Serialize::Predeclare> list;
    Serialize::SerializerFake<Serialize::ISerializer> pass(reached, list);
    pass.predeclare(root);
    for (auto const& entry : list) {
        if (entry.poid == 0)
            delete reached.find(entry.oid);
    }
}

} // namespace ArchiveTest
