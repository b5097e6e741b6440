#include "Util/FS/TemporaryHardLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Vorlix::Tarnwell {

namespace {

const QString kFolderPrefix = QStringLiteral("tw-link-");

} // namespace

TemporaryHardLink::TemporaryHardLink(const std::string& path)
{
    Reset(path);
}

TemporaryHardLink::~TemporaryHardLink()
{
    try {
        UnlinkFilePath(m_linked);
    } catch (...) {
    }
}

void TemporaryHardLink::Reset(const std::string& path)
{
    UnlinkFilePath(m_linked);
    m_linked.clear();
    m_target = path;
    m_linked = CreateLinkToFile(path);
}

std::string TemporaryHardLink::CreateLinkToFile(const std::string& path)
{
    if (path.empty())
        return {};
    QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + kFolderPrefix + QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        return {};
    const QString target = QString::fromStdString(path);
    QString name = QFileInfo(target).fileName();
    if (name.isEmpty())
        name = QStringLiteral("link");
    const QString link = folder.filePath(name);
    if (!QFile::link(target, link))
        return {};
    folder.setAutoRemove(false);
    return link.toStdString();
}

void TemporaryHardLink::UnlinkFilePath(const std::string& path)
{
    if (path.empty())
        return;
    const QString link = QString::fromStdString(path);
    QFile::remove(link);
    // Only the private folder made for the link goes with it, and only when empty.
    const QFileInfo folder(QFileInfo(link).absolutePath());
    if (folder.fileName().startsWith(kFolderPrefix) && folder.absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath())
        QDir().rmdir(folder.absoluteFilePath());
}

bool TemporaryHardLink::exists(const std::string& path)
{
    return !path.empty() && QFileInfo::exists(QString::fromStdString(path));
}

std::string TemporaryHardLink::GetExistFilePath() const
{
    if (exists(m_target))
        return m_target;
    if (exists(m_linked))
        return m_linked;
    return {};
}

} // namespace Vorlix::Tarnwell
