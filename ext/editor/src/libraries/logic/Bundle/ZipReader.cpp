#include "Bundle/ZipReader.h"

#include <glog/logging.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QByteArray>

namespace Bundle {

qint64 const ZipReader::kDefaultMaxEntryBytes = qint64(256) * 1024 * 1024;

class ZipReader::Impl
{
public:
    Impl(QString const& path, qint64 maxEntryBytes)
        : path(path)
        , zip(path)
        , maxEntryBytes(maxEntryBytes)
    { }

    QString const path;
    QuaZip zip;
    qint64 const maxEntryBytes;
};

ZipReader::ZipReader(QString const& zipPath, qint64 maxEntryBytes)
    : d(std::make_unique<Impl>(zipPath, maxEntryBytes))
{ }

ZipReader::~ZipReader() = default;

bool ZipReader::GetContent(QString const& name, QByteArray& bytes) const
{
    if (!d->zip.isOpen() && !d->zip.open(QuaZip::mdUnzip))
        return false;
    if (!d->zip.setCurrentFile(name, QuaZip::csSensitive))
        return false;

    QuaZipFile file(&d->zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // The sizes in the entry header may lie, so the limit is applied to what actually inflates.
    QByteArray data;
    qint64 const announced = file.usize();
    if (announced > 0 && announced <= d->maxEntryBytes)
        data.reserve(static_cast<int>(announced));
    char buffer[64 * 1024];
    for (;;) {
        qint64 const count = file.read(buffer, sizeof buffer);
        if (count < 0) {
            LOG(ERROR) << "Can not read file " << name.toStdString() << " in archive " << d->path.toStdString();
            file.close();
            return false;
        }
        if (count == 0)
            break;
        if (data.size() + count > d->maxEntryBytes) {
            LOG(ERROR) << "File " << name.toStdString() << " in archive " << d->path.toStdString() << " is larger than "
                       << d->maxEntryBytes << " bytes; refused";
            file.close();
            return false;
        }
        data.append(buffer, static_cast<int>(count));
    }
    file.close();
    // A damaged entry shows as a checksum error only once it has been read to its end.
    if (file.getZipError() != UNZ_OK) {
        LOG(ERROR) << "File " << name.toStdString() << " in archive " << d->path.toStdString()
                   << " is damaged (zip error " << file.getZipError() << ")";
        return false;
    }
    bytes = data;
    return true;
}

} // namespace Bundle
