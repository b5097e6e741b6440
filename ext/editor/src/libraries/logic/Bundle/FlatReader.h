#pragma once

#include "Bundle/IContentReader.h"

#include <QString>

namespace Bundle {

// Reads the entries of a bundle stored as a folder. Only regular files below the folder are read:
// names that climb out of it, or links that lead out of it, read as missing.
class FlatReader : public IContentReader
{
public:
    static qint64 const kDefaultMaxEntryBytes;

    explicit FlatReader(QString const& folderPath, qint64 maxEntryBytes = kDefaultMaxEntryBytes);
    ~FlatReader() override;

    bool GetContent(QString const& name, QByteArray& bytes) const override;

private:
    QString m_path;
    qint64 m_maxEntryBytes;
};

} // namespace Bundle
