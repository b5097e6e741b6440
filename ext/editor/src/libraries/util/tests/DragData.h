#pragma once

#include "Serialize/IFormatter.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"

#include <QByteArray>
#include <QMap>
#include <QMimeData>
#include <QString>

#include <memory>

namespace Klipwerk::Test {

// The archive text of an object, as a collection writes it into its drags (images left out).
inline QByteArray archiveBytes(Serialize::ISerializable const* object)
{
    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    {
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        *writer& object;
    }
    return bytes;
}

// Drag data holding these bytes under the mime type, and nothing else.
inline std::unique_ptr<QMimeData> dragOf(QString const& mimeType, QByteArray const& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType, bytes);
    return data;
}

} // namespace Klipwerk::Test
