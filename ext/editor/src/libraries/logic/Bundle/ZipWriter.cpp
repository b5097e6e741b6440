#include "Bundle/ZipWriter.h"

#include <corebase/Exception.h>

#include <glog/logging.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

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
            save.cancelWriting();
            save.commit();
            return false;
        }
        return save.commit();
    }

    void discard()
    {
        done = true;
        save.cancelWriting();
        zip.close();
        save.commit();
    }

    QString const path;
    QSaveFile save;
    QuaZip zip;
    int const uncaughtAtStart;
    bool failed = false;
    bool done = false;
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
    if (!d->zip.open(QuaZip::mdCreate)) {
        d->done = true;
        VORLIX_THROW(Vorlix::Exception, QStringLiteral("Can not create ZIP archive %1").arg(zipPath).toStdString());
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
        VORLIX_THROW(Vorlix::Exception,
            QStringLiteral("Can not open file %1 in archive %2 for writing").arg(name, d->path).toStdString());
    }
    QuaZipFile file(&d->zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
        d->failed = true;
        QString const text = QStringLiteral("Can not open file %1 in archive %2 for writing").arg(name, d->path);
        LOG(INFO) << text.toStdString();
        VORLIX_THROW(Vorlix::Exception, text.toStdString());
    }
    qint64 const written = file.write(bytes);
    file.close();
    if (written != bytes.size() || file.getZipError() != ZIP_OK) {
        d->failed = true;
        VORLIX_THROW(Vorlix::Exception,
            QStringLiteral("Can not write content to file %1 in archive %2").arg(name, d->path).toStdString());
    }
    return true;
}

void ZipWriter::finish()
{
    if (d->done)
        return;
    if (d->failed) {
        d->discard();
        VORLIX_THROW(Vorlix::Exception, QStringLiteral("Can not create ZIP archive %1").arg(d->path).toStdString());
    }
    if (!d->complete())
        VORLIX_THROW(Vorlix::Exception, QStringLiteral("Can not create ZIP archive %1").arg(d->path).toStdString());
}

} // namespace Bundle
