#pragma once

#include "PubSub/Object.h"

#include <QByteArray>

namespace Types {

// Opaque bytes carried by a record (stored beside the archive, never inside it).
class Blob : public QByteArray, public PubSub::Object
{
public:
    using QByteArray::QByteArray;
    Blob() = default;
    Blob(QByteArray const& bytes)
        : QByteArray(bytes)
    { }
    Blob(Blob const&) = default;
    Blob(Blob&&) = default;
    Blob& operator=(Blob const&) = default;
    Blob& operator=(Blob&&) = default;
    ~Blob() override;
};

} // namespace Types
