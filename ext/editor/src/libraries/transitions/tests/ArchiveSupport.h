#pragma once

// Writing and reading single records through the XML archive, and outlines of their bodies.

#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
#include <ostream>

namespace ArchiveSupport {

inline QByteArray write(Serialize::ISerializable const& record)
{
    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
    Serialize::ISerializable const* root = &record;
    (*writer) & root;
    writer.reset();
    formatter.reset();
    return bytes;
}

inline std::unique_ptr<Serialize::ISerializable> read(QByteArray const& bytes)
{
    QMap<QString, QByteArray> const contents;
    Serialize::LocalContentExtractor extractor(contents);
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, storage));
    std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
    Serialize::ISerializable* root = nullptr;
    (*reader) & root;
    return std::unique_ptr<Serialize::ISerializable>(root);
}

// The lines of the written record's body (the root object that is not the archive's list of
// declarations): "key attribute=value ...", nested ones two spaces deeper.
inline QStringList rootBody(QByteArray const& bytes)
{
    QStringList lines;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    bool inRoot = false;
    while (!reader.atEnd()) {
        QXmlStreamReader::TokenType const token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2 && reader.name() == QLatin1String("RootObject")
                && reader.attributes().value(QLatin1String("type")) != QLatin1String("Predeclarator")) {
                inRoot = true;
                continue;
            }
            if (inRoot && depth > 2) {
                QString line = QString((depth - 3) * 2, QLatin1Char(' ')) + reader.name().toString();
                for (QXmlStreamAttribute const& attribute : reader.attributes()) {
                    if (attribute.name() != QLatin1String("binaryData"))
                        line += QStringLiteral(" %1=%2").arg(attribute.name().toString(), attribute.value().toString());
                }
                lines << line;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2 && inRoot)
                return lines;
            --depth;
        }
    }
    return lines;
}

// Object ids differ from run to run.
inline QStringList masked(QStringList lines)
{
    static QRegularExpression const id(QStringLiteral("objectId=\\d+"));
    for (QString& line : lines)
        line.replace(id, QStringLiteral("objectId=*"));
    return lines;
}

} // namespace ArchiveSupport

// Readable QString values in failures.
inline void PrintTo(QString const& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}
