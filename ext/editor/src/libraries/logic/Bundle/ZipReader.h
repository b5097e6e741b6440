#pragma once

#include "Bundle/IContentReader.h"

#include <QString>

#include <memory>

namespace Bundle {

// Reads the entries of a zip bundle. The archive is opened on the first read and stays open until
// the reader goes. Entries larger than the limit are refused rather than inflated into memory.
class ZipReader : public IContentReader
{
public:
    static qint64 const kDefaultMaxEntryBytes;

    explicit ZipReader(QString const& zipPath, qint64 maxEntryBytes = kDefaultMaxEntryBytes);
    ~ZipReader() override;

    bool GetContent(QString const& name, QByteArray& bytes) const override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Bundle
