#include "Bundle/ZipWriter.h"

#include <corebase/Exception.h>

#include <glog/logging.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <exception>

// Throws what Impl::error makes, from where the writing failed.
#define ZIP_WRITER_THROW(description) \
    throw ::Vorlix::Details::Decorate(d->error(description), __func__, __FILE__, __LINE__)

namespace Bundle {

class ZipWriter::Impl
{
public:
    explicit Impl(QString const& path)
        : path(path)
        , save(path)
        , uncaughtAtStart(std::uncaught_exceptions())
    { }

    // Closes the archive; true when the finished file has been put in place.
    bool complete()
    {
        done = true;
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            discardWriting();
            return false;
        }
        bool const committed = save.commit();
        keepReason();
        return committed;
    }

    void discard()
    {
        done = true;
        keepReason();
        save.cancelWriting();
        zip.close();
        save.commit();
    }

    // The exception to throw, with why the file refused when it did: a full disk or a folder without
    // permission says so, where the zip library says only that it failed.
    Vorlix::Exception error(QString const& description)
    {
        keepReason();
        Vorlix::Exception error;
        error << Vorlix::ErrorDescription(description.toStdString());
        if (!reason.isEmpty())
            error << Vorlix::ErrorReason(reason.toStdString());
        return error;
    }

    // Each operation starts with no system error, so that one left when it fails is its own.
    static void startOperation() { errno = 0; }

    QString const path;
    QSaveFile save;
    QuaZip zip;
    int const uncaughtAtStart;
    bool failed = false;
    bool done = false;

private:
    // The first refusal of the file, which cancelling the writing would replace with its own. The zip library
    // writes through the file's buffer and then asks for its place, which clears the file's error: a full disk
    // is then known only by the system's last error.
    void keepReason()
    {
        if (!reason.isEmpty())
            return;
        if (save.error() != QFileDevice::NoError)
            reason = save.errorString();
        else if (errno != 0)
            reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    void discardWriting()
    {
        keepReason();
        save.cancelWriting();
        save.commit();
    }

    QString reason;
};

ZipWriter::ZipWriter(QString const& zipPath)
    : d(std::make_unique<Impl>(zipPath))
{
    QDir const folder = QFileInfo(zipPath).absoluteDir();
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    d->zip.setIoDevice(&d->save);
    // The save file is committed here, not by the zip library, so that an abandoned writing is
    // never put in place.
    d->zip.setAutoClose(false);
    LOG(INFO) << QStringLiteral("Create ZIP archive %1").arg(zipPath).toStdString();
    Impl::startOperation();
    if (!d->zip.open(QuaZip::mdCreate)) {
        d->done = true;
        ZIP_WRITER_THROW(QStringLiteral("Can not create ZIP archive %1").arg(zipPath));
    }
}

ZipWriter::~ZipWriter()
{
    if (d->done)
        return;
    if (d->failed || std::uncaught_exceptions() > d->uncaughtAtStart) {
        LOG(WARNING) << "Discard unfinished ZIP archive " << d->path.toStdString();
        d->discard();
        return;
    }
    if (!d->complete())
        LOG(ERROR) << "Can not complete ZIP archive " << d->path.toStdString();
}

bool ZipWriter::AddContent(QString const& name, QByteArray const& bytes)
{
    LOG(INFO) << QStringLiteral("Write file %1 in archive %2").arg(name, d->path).toStdString();
    if (d->done) {
        d->failed = true;
        ZIP_WRITER_THROW(QStringLiteral("Can not open file %1 in archive %2 for writing").arg(name, d->path));
    }
    QuaZipFile file(&d->zip);
    Impl::startOperation();
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
        d->failed = true;
        QString const text = QStringLiteral("Can not open file %1 in archive %2 for writing").arg(name, d->path);
        LOG(INFO) << text.toStdString();
        ZIP_WRITER_THROW(text);
    }
    qint64 const written = file.write(bytes);
    file.close();
    if (written != bytes.size() || file.getZipError() != ZIP_OK) {
        d->failed = true;
        ZIP_WRITER_THROW(QStringLiteral("Can not write content to file %1 in archive %2").arg(name, d->path));
    }
    return true;
}

void ZipWriter::finish()
{
    if (d->done)
        return;
    Impl::startOperation();
    if (d->failed) {
        d->discard();
        ZIP_WRITER_THROW(QStringLiteral("Can not create ZIP archive %1").arg(d->path));
    }
    if (!d->complete())
        ZIP_WRITER_THROW(QStringLiteral("Can not create ZIP archive %1").arg(d->path));
}

} // namespace Bundle
