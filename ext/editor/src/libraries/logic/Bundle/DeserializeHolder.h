#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

namespace Serialize {
class IDeserializer;
class ObjectStorage;
} // namespace Serialize

namespace State {

// An archive opened for reading: the object reader over it and whatever feeds the reader its images
// and blobs. The records read belong to the caller and its storage, never to the holder.
class DeserializeHolder
{
public:
    // Opens the project bundle at path and brings its archive up to the current version. Throws
    // Vorlix::Exception when the bundle holds no readable manifest.
    DeserializeHolder(QString const& path, Serialize::ObjectStorage& storage);
    // Opens an archive held in memory; blobs is referred to and must outlive the holder.
    DeserializeHolder(
        QByteArray const& bytes, QMap<QString, QByteArray> const& blobs, Serialize::ObjectStorage& storage);
    ~DeserializeHolder();

    DeserializeHolder(DeserializeHolder const&) = delete;
    DeserializeHolder& operator=(DeserializeHolder const&) = delete;

    operator Serialize::IDeserializer&();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace State
