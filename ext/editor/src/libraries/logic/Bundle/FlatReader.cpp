#include "Bundle/FlatReader.h"

#include "Bundle/EntryName.h"

#include <glog/logging.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Bundle {

qint64 const FlatReader::kDefaultMaxEntryBytes = qint64(256) * 1024 * 1024;

FlatReader::FlatReader(QString const& folderPath, qint64 maxEntryBytes)
    : m_path(folderPath)
    , m_maxEntryBytes(maxEntryBytes)
{ }

FlatReader::~FlatReader() = default;

bool FlatReader::GetContent(QString const& name, QByteArray& bytes) const
{
    if (!IsSafeEntryName(name)) {
        LOG(ERROR) << "Refused entry name " << name.toStdString() << " in bundle " << m_path.toStdString();
        return false;
    }
    QString const filePath = m_path + QDir::separator() + name;
    QFileInfo const info(filePath);
    // Devices and pipes would block or never end; links must not lead out of the bundle.
    if (!info.isFile())
        return false;
    QString const root = QFileInfo(m_path).canonicalFilePath();
    QString const target = info.canonicalFilePath();
    if (root.isEmpty() || !target.startsWith(root + QLatin1Char('/'))) {
        LOG(ERROR) << "Refused entry " << name.toStdString() << " outside bundle " << m_path.toStdString();
        return false;
    }
    if (info.size() > m_maxEntryBytes) {
        LOG(ERROR) << "Entry " << name.toStdString() << " of bundle " << m_path.toStdString() << " is larger than "
                   << m_maxEntryBytes << " bytes; refused";
        return false;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Sized by the file: a read of the bound reserves the whole bound for every entry.
    QByteArray data = file.read(info.size() + 1);
    // Grown since it was looked at: read on up to the bound.
    if (data.size() > info.size() && file.error() == QFileDevice::NoError)
        data += file.read(m_maxEntryBytes + 1 - data.size());
    if (data.size() > m_maxEntryBytes || file.error() != QFileDevice::NoError)
        return false;
    bytes = data;
    return true;
}

} // namespace Bundle
