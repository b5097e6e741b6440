#pragma once

#include "Bundle/IContentWriter.h"

#include <QString>

#include <memory>

namespace Bundle {

// Writes a zip bundle through a save file: the file at the path is replaced only by a finished
// archive. Releasing the writer finishes it, unless an entry failed or an exception is on its way
// out, in which case the path keeps what it held before.
class ZipWriter : public IContentWriter
{
public:
    // Throws Vorlix::Exception when the archive cannot be created.
    explicit ZipWriter(QString const& zipPath);
    ~ZipWriter() override;

    bool AddContent(QString const& name, QByteArray const& bytes) override;

    // Closes the archive and puts it in place now, so that a failure can be reported; throws
    // Vorlix::Exception when the archive cannot be completed. Later releases do nothing more.
    void finish();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Bundle
