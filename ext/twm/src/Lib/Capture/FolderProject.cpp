#include "Capture/FolderProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vorlix::Tarnwell {

namespace {

// The recordings directly inside the folder; links are listed as themselves (their targets are not ours).
QFileInfoList Recordings(const ioPath& folder, const std::string& extension)
{
    QDir dir(QString::fromStdString(folder.string()));
    const QString pattern = QStringLiteral("*.") + QString::fromStdString(extension);
    return dir.entryInfoList(QStringList {pattern}, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

FolderProject::FolderProject(const ioPath& folder, std::string extension, std::string projectFileName)
    : m_folder(folder)
    , m_extension(std::move(extension))
    , m_projectFileName(std::move(projectFileName))
{ }

ioPath FolderProject::GetPath() const
{
    return m_projectFileName.empty() ? m_folder : m_folder / m_projectFileName;
}

ioPath FolderProject::GetOutputPath(OutputKind, const std::string& group) const
{
    // Group names come from the builders, never from outside: they are plain words.
    const std::string stem = group.empty() ? std::string("capture") : group;
    return m_folder / (stem + "." + m_extension);
}

std::int64_t FolderProject::GetSize() const
{
    std::int64_t size = 0;
    for (const QFileInfo& file : Recordings(m_folder, m_extension)) {
        if (!file.isSymLink())
            size += file.size();
    }
    return size;
}

void FolderProject::Remove(bool removeFolder)
{
    // Only the entries themselves go: a link is unlinked, never followed, and nothing else in the folder
    // (the user's own files) is touched.
    for (const QFileInfo& file : Recordings(m_folder, m_extension))
        QFile::remove(file.absoluteFilePath());
    if (!m_projectFileName.empty())
        QFile::remove(QString::fromStdString(GetPath().string()));
    if (removeFolder) {
        const QFileInfo folder(QString::fromStdString(m_folder.string()));
        // A folder that is itself a link is not ours to take away.
        if (folder.isDir() && !folder.isSymLink())
            QDir().rmdir(folder.absoluteFilePath());
    }
}

} // namespace Vorlix::Tarnwell
