#include "Util/FS/FileManager.h"

#include <libTWInt/InstanceRegistry.h>
#include <libVQtUtil/PathOperations.h>

#include <QDir>
#include <QFileInfo>

namespace Vorlix::Tarnwell {

FileManager::FileManager()
{
    InstanceRegistry::Register<IFileManager>(this);
}

FileManager::~FileManager()
{
    InstanceRegistry::Unregister<IFileManager>(this);
}

void FileManager::RegisterEventHandler(IFileManagerObserver* observer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eventHandlers.RegisterEventHandler(observer);
}

void FileManager::UnregisterEventHandler(IFileManagerObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_eventHandlers.UnregisterEventHandler(observer);
}

bool FileManager::ExploreFile(const ioPath& path)
{
    if (!Util::ExploreFile(path))
        return false;
    m_eventHandlers.PerformForEachEventHandler(&IFileManagerObserver::OnFileExplored, path);
    return true;
}

bool FileManager::MoveToTrash(const ioPath& path)
{
    if (!Util::MoveToTrash(path))
        return false;
    m_eventHandlers.PerformForEachEventHandler(&IFileManagerObserver::OnFileMovedToTrash, path);
    return true;
}

bool FileManager::Remove(const ioPath& path)
{
    if (!Util::RemoveFile(path))
        return false;
    m_eventHandlers.PerformForEachEventHandler(&IFileManagerObserver::OnFileRemoved, path);
    return true;
}

bool FileManager::Exists(const ioPath& path)
{
    return !path.empty() && QFileInfo::exists(QString::fromStdString(path.string()));
}

bool FileManager::CreateDirectories(const ioPath& path)
{
    return !path.empty() && QDir().mkpath(QString::fromStdString(path.string()));
}

} // namespace Vorlix::Tarnwell
