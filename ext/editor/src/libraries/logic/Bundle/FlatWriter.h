#pragma once

#include "Bundle/IContentWriter.h"

#include <QString>

namespace Bundle {

// Writes a bundle as a folder, one file per entry. An existing folder is used as it is; a failed
// writing keeps what was written before the failure.
class FlatWriter : public IContentWriter
{
public:
    explicit FlatWriter(QString const& folderPath);
    ~FlatWriter() override;

    // Throws Vorlix::Exception when the file cannot be written or the name leads out of the folder.
    bool AddContent(QString const& name, QByteArray const& bytes) override;

private:
    QString m_path;
};

} // namespace Bundle
