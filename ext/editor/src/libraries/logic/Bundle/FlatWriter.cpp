#include "Bundle/FlatWriter.h"

#include "Bundle/EntryName.h"

#include <corebase/Exception.h>

#include <glog/logging.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Bundle {

FlatWriter::FlatWriter(QString const& folderPath)
    : m_path(folderPath)
{
    if (!QFileInfo::exists(folderPath))
        QDir().mkpath(folderPath);
}

FlatWriter::~FlatWriter() = default;

bool FlatWriter::AddContent(QString const& name, QByteArray const& bytes)
{
    QString const failure = QStringLiteral("Error while saving archive %1").arg(m_path);
    if (!IsSafeEntryName(name)) {
        LOG(INFO) << QStringLiteral("Write file %1 in archive %2").arg(name, m_path).toStdString();
        VORLIX_THROW(Vorlix::Exception, failure.toStdString());
    }
    QString const filePath = m_path + QDir::separator() + name;
    if (!QFileInfo::exists(filePath))
        QFileInfo(filePath).absoluteDir().mkpath(QStringLiteral("."));
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG(INFO) << QStringLiteral("Write file %1 in archive %2").arg(name, m_path).toStdString();
        VORLIX_THROW(Vorlix::Exception, failure.toStdString());
    }
    // A short write (a full disk) is a failure too, not a bundle silently cut short.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        LOG(INFO) << QStringLiteral("Write file %1 in archive %2").arg(name, m_path).toStdString();
        VORLIX_THROW(Vorlix::Exception, failure.toStdString());
    }
    return true;
}

} // namespace Bundle
