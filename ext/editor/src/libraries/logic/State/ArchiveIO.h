#pragma once

// Reading and writing single records through the in-memory project archive, for the undo registry,
// the undo commands and the clipboard.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace Serialize {
class ISerializable;
class ObjectStorage;
} // namespace Serialize

namespace State::Details {

// The root record of an archive as T: null for empty bytes, or when the archive cannot be read or
// holds another type (logged). The storage keeps the texts and pictures of what was read.
template <class T>
T* readRecord(QByteArray const& bytes, QMap<QString, QByteArray> const& blobs, Serialize::ObjectStorage& storage);

// The archive of one record, its images and blobs added to `blobs`; false after a logged failure.
bool writeRecord(Serialize::ISerializable const* record, QByteArray& bytes, QMap<QString, QByteArray>& blobs);

// A storage that lives for the rest of the run, for records that are handed on to the model:
// raised and pasted clips and files keep pointing into what was read for them.
Serialize::ObjectStorage& keptStorage(void const* owner);

} // namespace State::Details
