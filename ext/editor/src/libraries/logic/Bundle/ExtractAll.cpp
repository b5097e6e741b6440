#include "Bundle/ExtractAll.h"

#include "Bundle/EntryName.h"

#include <glog/logging.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Bundle {

namespace {

// Creates the folders of relative below root one by one, refusing to pass through anything that
// is not a real folder (a link planted by an earlier entry or an earlier extraction).
bool makeFolders(QString const& root, QStringList const& parts)
{
    QString path = root;
    for (QString const& part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        path += QLatin1Char('/') + part;
        QByteArray const native = QFile::encodeName(path);
        struct stat status
        {
        };
        if (::lstat(native.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return false;
            continue;
        }
        if (::mkdir(native.constData(), 0755) != 0 && errno != EEXIST)
            return false;
        if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    return true;
}

enum class EntryResult { Written, Skipped, Failed };

class Extraction
{
public:
    Extraction(QString const& zipPath, QString const& root, ExtractLimits const& limits)
        : m_zipPath(zipPath)
        , m_root(root)
        , m_limits(limits)
    { }

    EntryResult extract(QuaZip& zip, QuaZipFileInfo64 const& info)
    {
        QString name = info.name;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!IsSafeEntryName(name)) {
            LOG(WARNING) << "Entry " << info.name.toStdString() << " of " << m_zipPath.toStdString()
                         << " leads out of the target folder; skipped";
            return EntryResult::Skipped;
        }
        if (info.isSymbolicLink()) {
            LOG(WARNING) << "Link entry " << info.name.toStdString() << " of " << m_zipPath.toStdString() << " skipped";
            return EntryResult::Skipped;
        }
        QStringList parts = name.split(QLatin1Char('/'));
        bool const isFolder = name.endsWith(QLatin1Char('/'));
        QString const fileName = isFolder ? QString() : parts.takeLast();
        if (!makeFolders(m_root, parts)) {
            LOG(WARNING) << "Entry " << info.name.toStdString() << " of " << m_zipPath.toStdString()
                         << " would pass through a non-folder; skipped";
            return EntryResult::Skipped;
        }
        if (isFolder || fileName.isEmpty() || fileName == QLatin1String("."))
            return EntryResult::Skipped;
        if (qint64(info.uncompressedSize) > m_limits.maxEntryBytes)
            return tooLarge(info.name);

        QString const target = m_root + QLatin1Char('/') + parts.join(QLatin1Char('/'))
            + (parts.isEmpty() ? QString() : QStringLiteral("/")) + fileName;
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            LOG(ERROR) << "Can not open entry " << info.name.toStdString() << " of " << m_zipPath.toStdString();
            return EntryResult::Failed;
        }
        QByteArray const native = QFile::encodeName(target);
        // Never follow a link at the target; an existing regular file is replaced.
        int const fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            LOG(WARNING) << "Can not write " << target.toStdString() << "; entry skipped";
            entry.close();
            return EntryResult::Skipped;
        }
        m_written.append(target);
        struct stat status
        {
        };
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return EntryResult::Failed;
        }

        qint64 entryBytes = 0;
        char buffer[64 * 1024];
        bool ok = true;
        for (;;) {
            qint64 const count = entry.read(buffer, sizeof buffer);
            if (count < 0) {
                ok = false;
                break;
            }
            if (count == 0)
                break;
            entryBytes += count;
            m_totalBytes += count;
            // The sizes in the header may lie: the limits apply to what actually inflates.
            if (entryBytes > m_limits.maxEntryBytes || m_totalBytes > m_limits.maxTotalBytes) {
                ::close(fd);
                entry.close();
                return tooLarge(info.name);
            }
            char const* data = buffer;
            qint64 left = count;
            while (left > 0) {
                ssize_t const done = ::write(fd, data, static_cast<size_t>(left));
                if (done < 0 && errno == EINTR)
                    continue;
                if (done <= 0) {
                    ok = false;
                    break;
                }
                data += done;
                left -= done;
            }
            if (!ok)
                break;
        }
        ok = (::close(fd) == 0) && ok;
        entry.close();
        if (!ok || entry.getZipError() != UNZ_OK) {
            LOG(ERROR) << "Entry " << info.name.toStdString() << " of " << m_zipPath.toStdString()
                       << " is damaged or could not be written";
            return EntryResult::Failed;
        }
        return EntryResult::Written;
    }

    bool countEntry() { return ++m_entries <= m_limits.maxEntries; }

    QStringList const& written() const { return m_written; }

    void removeWritten()
    {
        for (QString const& path : m_written)
            QFile::remove(path);
        m_written.clear();
    }

private:
    EntryResult tooLarge(QString const& entry)
    {
        LOG(ERROR) << "Entry " << entry.toStdString() << " of " << m_zipPath.toStdString()
                   << " goes past the extraction limits; archive refused";
        return EntryResult::Failed;
    }

    QString const m_zipPath;
    QString const m_root;
    ExtractLimits const m_limits;
    QStringList m_written;
    qint64 m_totalBytes = 0;
    int m_entries = 0;
};

} // namespace

QStringList ExtractAll(QString const& zipPath, QString const& folder)
{
    return ExtractAll(zipPath, folder, ExtractLimits());
}

QStringList ExtractAll(QString const& zipPath, QString const& folder, ExtractLimits const& limits)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip)) {
        LOG(ERROR) << "Can not open ZIP archive " << zipPath.toStdString();
        return QStringList();
    }
    if (!QDir().mkpath(folder))
        return QStringList();
    QString const root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QStringList();

    Extraction extraction(zipPath, root, limits);
    bool failed = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!extraction.countEntry() || !zip.getCurrentFileInfo(&info)
            || extraction.extract(zip, info) == EntryResult::Failed) {
            failed = true;
            break;
        }
    }
    if (!failed && zip.getZipError() != UNZ_OK)
        failed = true;
    if (failed) {
        extraction.removeWritten();
        return QStringList();
    }
    QStringList written = extraction.written();
    written.removeDuplicates();
    return written;
}

} // namespace Bundle
